/*
 * Builds a complete job in a temporary folder for tests of drawings and reports: a job database
 * and two drawing databases. The constructor draws the plan and then the unit heaters through one
 * DrawingStore, and keeps the ids it gets back in `sorgenti`. `ospite` hands the same ids, paths
 * and open database to a report host, so both ways into the job describe the same files.
 * `contenuto` takes a snapshot of the folder, which a test can compare with a later one. Tables of
 * both drawings stay in a cache shared by the whole process, so the destructor has to drop them.
 */
#pragma once

#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "drawing/GeometriaBlocchi.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/DrawingTableCache.h"
#include "reports/EsportaDisegno.h"
#include "support/Files.h"
#include "support/PlainReportHost.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <map>

// A job folder with a small plan and unit-heater drawing, as the program makes them: the plan's
// building outline, one zone, a pillar, a boiler room turned by 90 degrees, a coloured line and a
// text; a wall unit with its two attachments and its label, and a door unit.
struct DisegniLavoro {
    // Must stay the first member: the three paths below are initialised from it in declaration
    // order. Members are destroyed in reverse, so `db` lets go of its file before the folder is
    // removed.
    QTemporaryDir dir;
    QString cartella = dir.path() + QLatin1Char('/');
    QString main = JobFiles::drawingBasePath(dir.path(), QStringLiteral("DBCMain"));
    QString termo = JobFiles::drawingBasePath(dir.path(), QStringLiteral("DBCTermo"));
    QString idZona, idContorno;
    EsportaDisegno::Sorgenti sorgenti;
    std::shared_ptr<Database> db; // kept open: the job folder's files stay as they are while tests run

    // Each drawing is built in the same order: layers, blocks and text styles first, then the
    // entities that refer to them by name.
    DisegniLavoro() {
        using namespace GeometriaBlocchi;
        JobDatabase::createFromSchema(JobFiles::jobDatabasePath(dir.path()));
        db = JobDatabase::open(JobFiles::jobDatabasePath(dir.path()));
        DrawingStore dbc;
        dbc.SelectWorkArea(1);
        dbc.CreateDrawingDb(main);
        dbc.DefineLayer(QStringLiteral("LOCALE"), 7, 3);
        dbc.DefineLayer(QStringLiteral("PILASTRO"), 10, 0);
        dbc.DefineLayer(QStringLiteral("ZONA"), 3, 0);
        dbc.DefineLayer(QStringLiteral("ANDATARITORNO"), 5, 2);
        dbc.SetCurrentLayer(QStringLiteral("PILASTRO"));
        sorgenti.ids.pilastro = DefinisciBlocco(dbc, Pilastro());
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        sorgenti.ids.centrale = DefinisciBlocco(dbc, Centrale());
        for (const char* stile : {"STILE1", "NUMERIANDATA", "NUMERIRITORNO"}) {
            DefinisciStileTesto(dbc, QLatin1String(stile));
        }
        dbc.SetCurrentLayer(QStringLiteral("LOCALE"));
        dbc.BeginPolygon(QString(), 7, QString());
        // Read right after BeginPolygon, while the outline is still the current entity, and before
        // its vertices or the next polygon are added.
        idContorno = dbc.CurrentId().trimmed();
        // Only the first element names std::pair; the other braces take their type from it. Four
        // corners are given for the 3000 by 2000 rectangle, without repeating the first.
        for (auto [x, y] : {std::pair{0, 0}, {0, 2000}, {3000, 2000}, {3000, 0}}) {
            dbc.AddVertex(x, y);
        }
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        dbc.BeginPolygon(QString(), 1, QStringLiteral("Zona 1"));
        // This id is used twice below, in `IdGraficiZone` and in the zone's DatiZone row, and the
        // two must agree for the row to lead to this polygon.
        idZona = dbc.CurrentId().trimmed();
        for (auto [x, y] : {std::pair{100, 100}, {100, 900}, {1400, 900}, {1400, 100}}) {
            dbc.AddVertex(x, y);
        }
        dbc.SetCurrentLayer(QStringLiteral("PILASTRO"));
        dbc.InsertBlock(QString(), QStringLiteral("PILASTRO"), 500, 500, 100, 100, 0, QString());
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        dbc.InsertBlock(QString(), QStringLiteral("CENTRALE"), 2500, 1500, 100, 100, 90, QString());
        // The line gets a colour of its own; 256, the CAD index for "by layer", is set again after
        // it so that the text does not inherit colour 5. Both land on ANDATARITORNO, the layer
        // left current by the boiler room.
        dbc.SetCurrentColor(5);
        dbc.AddLine(QString(), 0, 1000, 3000, 1000);
        dbc.SetCurrentColor(256);
        dbc.SetCurrentTextStyle(QStringLiteral("STILE1"));
        dbc.AddText(QString(), 200, 300, QStringLiteral("L"), 25, 0, 45, QStringLiteral("Nota"));
        dbc.OpenDrawingDb(QString());

        dbc.CreateDrawingDb(termo);
        dbc.DefineLayer(QStringLiteral("NUMERITERMOSTRISCE"), 7, 1);
        dbc.DefineLayer(QStringLiteral("LineeVentilari"), 7, 1);
        // Paired with Simboli() by position: the symbol at index 0 fills `termostriscia`, the one
        // at index 4 `ventorUSP`. The order must match that list, which may hold at most five
        // symbols; a new symbol needs its target here too.
        QString* const ids[] = {&sorgenti.ids.termostriscia, &sorgenti.ids.ventorSoffitto,
                                &sorgenti.ids.ventorSoffittoTarvo, &sorgenti.ids.ventorParete,
                                &sorgenti.ids.ventorUSP};
        for (std::size_t i = 0; i < Simboli().size(); ++i) {
            *ids[i] = DefinisciSimbolo(dbc, *Simboli()[i]);
        }
        sorgenti.ids.attacco = DefinisciBlocco(dbc, Attacco());
        DefinisciStileTesto(dbc, QStringLiteral("NUMERITERMO"));
        dbc.SetCurrentLayer(QStringLiteral("0"));
        dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), 1500, 800, 100, 100, 30, QString());
        // The attachments sit 20 units either side of the wall unit's x (1500 + 20 and 1500 - 20)
        // and share y 780. Their texts A1 and A2 tell them apart.
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), 1520, 780, 100, 100, 0, QStringLiteral("A1"));
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), 1480, 780, 100, 100, 0, QStringLiteral("A2"));
        dbc.SetCurrentLayer(QStringLiteral("NUMERITERMOSTRISCE"));
        dbc.SetCurrentTextStyle(QStringLiteral("NUMERITERMO"));
        dbc.AddText(QString(), 1500, 900, QStringLiteral("L"), 40, 0, 30, QStringLiteral("V1"));
        dbc.SetCurrentLayer(QStringLiteral("0"));
        dbc.InsertBlock(QString(), QStringLiteral("VENTILAROSBP"), 2900, 0, 100, 100, 0, QString());
        dbc.OpenDrawingDb(QString());

        sorgenti.NomeDirLavoro = cartella;
        sorgenti.NomeDBGraficoMAIN = main;
        sorgenti.NomeDBGraficoTERMO = termo;
        sorgenti.IdGraficiZone = {idZona};
        // The zone's row, and a row of a zone drawn before ids were kept.
        db->query(QStringLiteral("INSERT INTO DatiZone (Zona, id_grafico) VALUES (?, ?)"), {1, idZona});
        db->query(QStringLiteral("INSERT INTO DatiZone (Zona, id_grafico) VALUES (?, ?)"), {2, QString()});
    }
    // The body runs before any member is destroyed, so both paths are still valid and the files
    // still exist when the cache is told to drop them.
    ~DisegniLavoro() {
        // The next test's folder has another path, but the tables stay loaded: drop them.
        DrawingTableCache::instance().discard(main);
        DrawingTableCache::instance().discard(termo);
    }

    // The project window of the job, as the print dialog sees it.
    PlainReportHost ospite() const {
        PlainReportHost h;
        h.caption = QStringLiteral("Capannone");
        h.cartella = cartella;
        h.fileLavoro = JobFiles::jobDatabasePath(dir.path());
        // The host shares ownership of the database, so a host that outlives this job keeps the
        // file open after the folder is due to go.
        h.db = db;
        const DatabaseDxf::IdBlocchi& i = sorgenti.ids;
        h.idTermostriscia = i.termostriscia;
        h.idVentorSoffitto = i.ventorSoffitto;
        h.idVentorSoffittoTarvo = i.ventorSoffittoTarvo;
        h.idVentorParete = i.ventorParete;
        h.idVentorUSP = i.ventorUSP;
        h.idAttacco = i.attacco;
        h.idPilastro = i.pilastro;
        h.idCentrale = i.centrale;
        return h;
    }

    // Every file below the job folder with its bytes.
    std::map<QString, QByteArray> contenuto() const {
        // Keys are full paths, sorted by the map, so the order in which the iterator finds files
        // does not matter. Snapshots compare only within one job, because another job has another
        // folder. Hidden files count as well, so a stray one shows up as a difference.
        std::map<QString, QByteArray> files;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            files[f] = fileBytes(f);
        }
        return files;
    }
};
