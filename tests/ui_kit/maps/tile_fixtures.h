#pragma once

#include "support/fake_http_server.h"
#include "ui_kit/maps/network_tile_provider.h"
#include "ui_kit/maps/tile_url_template.h"

#include <QBuffer>
#include <QImage>

#include <memory>

namespace tavrolo::maps {

/// A PNG of one colour.
inline QByteArray pngTile(QColor color, int side = 256)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// An answer that never comes.
inline testing::ScriptedResponse hangingResponse()
{
    testing::ScriptedResponse response;
    response.hang = true;
    return response;
}

/// A redirect to the location.
inline testing::ScriptedResponse redirectTo(const QByteArray &location)
{
    testing::ScriptedResponse response;
    response.status = 302;
    response.headers = {{"Location", location}};
    return response;
}

/// A tile template on the fake server.
inline TileUrlTemplate fakeServerTemplate(const testing::FakeHttpServer &server)
{
    return *TileUrlTemplate::parse(server.baseUrl().toString() + u"/tiles/{z}/{x}/{y}.png");
}

} // namespace tavrolo::maps
