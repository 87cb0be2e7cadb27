// The fixed members of AppLocalizations: member name, English text, Finnish text.
// Included by app_localizations.h and app_localizations.cpp, which expand each row into an
// accessor; add a text here and it becomes a member in both languages.
// NOLINTBEGIN
#define TAVROLO_APP_LOCALIZATION_TEXTS(X)                                                          \
    X(close, "Close", "Sulje")                                                                     \
    X(premadeWidgetRecentRunsMap, "Recent runs map", "Viimeaikaiset juoksut kartalla")             \
    X(premadeWidgetRecentRuns, "Recent runs", "Viimeaikaiset juoksut")                             \
    X(premadeWidgetWeeklyRunningDistanceAndLoad,                                                   \
      "Weekly running distance and load",                                                          \
      "Viikoittainen juoksun matka ja kuormitus")                                                  \
    X(premadeWidgetRunningEfficiencyTrend, "Running efficiency trend", "Juoksun tehokkuustrendi")  \
    X(premadeWidgetWeeklyRecovery, "Weekly recovery", "Viikoittainen palautuminen")                \
    X(premadeWidgetWeeklyRunningGoal, "Weekly running goal", "Viikoittainen juoksutavoite")        \
    X(premadeWidgetRunningHrZonesYear, "Running HR zones (year)", "Juoksun sykealueet (vuosi)")    \
    X(premadeWidgetRunningPaceDistribution, "Running pace distribution", "Juoksun vauhtijakauma")  \
    X(premadeWidgetRecentRidesMap, "Recent rides map", "Viimeaikaiset pyöräilyt kartalla")         \
    X(premadeWidgetRecentRides, "Recent rides", "Viimeaikaiset pyöräilyt")                         \
    X(premadeWidgetWeeklyCyclingDistanceWithExerciseLoad,                                          \
      "Weekly cycling distance with exercise load",                                                \
      "Viikoittainen pyöräilymatka ja harjoituskuormitus")                                         \
    X(premadeWidgetCyclingEfficiencyTrend,                                                         \
      "Cycling efficiency trend",                                                                  \
      "Pyöräilyn tehokkuustrendi")                                                                 \
    X(premadeWidgetTotalCyclingDistanceThisMonth,                                                  \
      "Total cycling distance this month",                                                         \
      "Pyöräilymatka tässä kuussa")                                                                \
    X(premadeWidgetTotalCyclingDistanceThisYear,                                                   \
      "Total cycling distance this year",                                                          \
      "Pyöräilymatka tänä vuonna")                                                                 \
    X(premadeWidgetCyclingHrZonesYear, "Cycling HR zones (year)", "Pyöräilyn sykealueet (vuosi)")  \
    X(premadeWidgetCyclingPowerDistribution,                                                       \
      "Cycling power distribution",                                                                \
      "Pyöräilyn tehonjakauma")                                                                    \
    X(premadeWidgetWeeklyCyclingGoal, "Weekly cycling goal", "Viikoittainen pyöräilytavoite")      \
    X(premadeWidgetSleepDuration, "Sleep duration", "Unen kesto")                                  \
    X(premadeWidgetRecentSleep, "Recent sleep", "Viimeaikainen uni")                               \
    X(premadeWidgetSleepQualityCalendar, "Sleep quality calendar", "Unen laatukalenteri")          \
    X(premadeWidgetAverageSleepScore, "Average sleep score", "Keskimääräinen unipisteet")          \
    X(premadeMetricNameDistance, "Distance", "Matka")                                              \
    X(premadeMetricNameLoad, "Load", "Kuormitus")                                                  \
    X(premadeMetricNameHrPowerFactor, "HR-power factor", "Syke\u2013tehosuhde")                    \
    X(premadeRunningDashboard, "Running dashboard", "Juoksun koontinäyttö")                        \
    X(premadeCyclingDashboard, "Cycling dashboard", "Pyöräilyn koontinäyttö")                      \
    X(premadeSleepDashboard, "Sleep dashboard", "Unen koontinäyttö")
// NOLINTEND
