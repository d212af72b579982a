#include "ViewFixture.h"

// Candidates come in order of distance, then record number; going on from the last one found
// visits each once and ends. Hidden layers are searched too.
TEST_F(ViewTest, FindNearestVisitsEveryCandidateOnceInDistanceOrder) {
    dbc.DefineLayer(QStringLiteral("NASCOSTO"), 7, 0);
    dbc.SetCurrentLayer(QStringLiteral("NASCOSTO"));
    dbc.AddPoint(QStringLiteral("p3"), 13, 10);  // distance 3
    dbc.AddPoint(QStringLiteral("p1"), 11, 10);  // distance 1
    dbc.AddPoint(QStringLiteral("p1b"), 10, 11); // distance 1, later record
    dbc.AddPoint(QStringLiteral("lontano"), 90, 90);
    dbc.HideLayer(QStringLiteral("NASCOSTO"));
    dbc.setViewportSize(QSize(100, 100));
    dbc.AddLine(QString(), 0, 0, 100, 100); // a scale of about one pixel per unit
    dbc.Redraw();
    dbc.Zoom(0);
    dbc.SetPickAperture(static_cast<int>(std::ceil(5 * dbc.view().scale)));

    QStringList visited;
    dbc.FindNearest(10, 10, 0);
    while (dbc.Found()) {
        visited << dbc.CurrentId();
        if (visited.size() > 10) {
            break;
        }
        dbc.FindNearest(10, 10, dbc.RecordNumber());
    }
    // The line through (10, 10) is the nearest of all (distance 0).
    ASSERT_EQ(visited.size(), 4);
    EXPECT_EQ(visited.mid(1), QStringList({"p1", "p1b", "p3"}));

    dbc.SetPickAperture(0);
    dbc.FindNearest(50, 60, 0);
    EXPECT_FALSE(dbc.Found());
    EXPECT_TRUE(dbc.Eof());
}

// The polygon search answers whether a point lies inside an outline: the pillar command's test.
TEST_F(ViewTest, SearchInPolygonFindsTheEntitiesInsideInRecordOrder) {
    dbc.AddPoint(QStringLiteral("fuori"), 50, 5);
    dbc.AddPoint(QStringLiteral("dentro"), 5, 5);
    dbc.AddLine(QStringLiteral("attraverso"), 5, 5, 50, 5);
    dbc.BeginPolygon(QString(), 7, QString());
    const QString polygon = dbc.CurrentId();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}, {10.0, 0.0}}) {
        dbc.AddVertex(x, y);
    }
    dbc.SetSearchPolygon(polygon);

    QStringList wholly;
    dbc.SearchInPolygon(1, 0);
    while (dbc.Found()) {
        wholly << dbc.CurrentId();
        dbc.SearchInPolygon(1, dbc.RecordNumber());
    }
    EXPECT_EQ(wholly, QStringList({"dentro"}));

    QStringList partly;
    dbc.SearchInPolygon(0, 0);
    while (dbc.Found()) {
        partly << dbc.CurrentId();
        dbc.SearchInPolygon(0, dbc.RecordNumber());
    }
    EXPECT_EQ(partly, QStringList({"dentro", "attraverso"}));
}

// A point on the search polygon's boundary, whichever side or corner, is inside it.
TEST_F(ViewTest, SearchInPolygonCountsPointsOnEverySideAndCorner) {
    const std::pair<double, double> boundary[] = {{0, 5}, {10, 5}, {5, 0},   {5, 10},
                                                  {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (const auto& [x, y] : boundary) {
        dbc.AddPoint(QStringLiteral("p%1_%2").arg(x).arg(y), x, y);
    }
    dbc.AddPoint(QStringLiteral("fuori"), 10.01, 5);
    dbc.BeginPolygon(QString(), 7, QString());
    const QString polygon = dbc.CurrentId();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}, {10.0, 0.0}}) {
        dbc.AddVertex(x, y);
    }
    dbc.SetSearchPolygon(polygon);

    int found = 0;
    for (dbc.SearchInPolygon(1, 0); dbc.Found(); dbc.SearchInPolygon(1, dbc.RecordNumber())) {
        EXPECT_NE(dbc.CurrentId(), QStringLiteral("fuori"));
        ++found;
    }
    EXPECT_EQ(found, 8);
}
