// Precompiled header of the widget and painting modules: the shared one plus the Qt Gui and
// Widgets headers those modules all use. Third-party and standard headers only.
#pragma once

#include "tavrolo_pch.h"

#include <QBrush>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QRectF>
#include <QWidget>
