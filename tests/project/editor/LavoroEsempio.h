#pragma once

#include "../../support/CatalogueFixture.h"
#include "EditorFixture.h"
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "drawing/DisegnoLavoro.h"
#include "drawing/PlanStep.h"
#include "network/AnalisiReti.h"
#include "network/AnalizzaReti.h"
#include "project/editor/AnalisiSuperata.h"
#include "project/editor/NetworkPipeServices.h"
#include "support/DrawingReader.h"

#include <QDir>
#include <QPointF>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

// The analysis page as the plan's tests give it: the analysis runs as one step of the plan; nothing
// is shown but its boxes.
class FinestraAnalisiDelPiano : public AnalisiDisegno::FinestraAnalisi {
public:
    explicit FinestraAnalisiDelPiano(PlanEditor& e) : e_(e) {}
    void EseguiPasso(const std::function<void()>& corpo) override { e_.eseguiPasso(corpo); }
    void MostraRete(int) override {}
    void AggiornaGriglia() override {}
    void RidisegnaTutto() override {}

private:
    PlanEditor& e_;
};

// The designer's day's job (the README's sample): a building of 60 x 40 m in three zones, wall unit
// heaters, a door unit, the boiler room above the building and a network drawn by hand and connected
// automatically, analysed and calculated. A copy of it opened on the editor's plan as the window opens
// a job, with the real pipe services and the build's sample catalogue. Drawing units are metres.
class LavoroEsempioTest : public EditorTest {
protected:
    LavoroEsempioTest() {
        catalogo.select();
        RigheCalcolo::NuoveRadici(radici);
        editor.setPipeServices(std::make_unique<NetworkPipeServices>(editor, host, radici));
        // The door-unit picker takes the catalogue's first model with steel coil tubes.
        host.sceltaUSP = [](PlanHost::SceltaUSP& s) {
            s.idModello = 1;
            s.tipoTubi = 1;
            return true;
        };
    }

    // A copy of the sample job in a folder of its own.
    static std::unique_ptr<QTemporaryDir> copia() {
        const QString esempio = QStringLiteral(VENTILARI_SOURCE_DIR "/resources/samples/Capannone");
        auto dir = std::make_unique<QTemporaryDir>();
        for (const QString& f : QDir(esempio).entryList(QDir::Files)) {
            QFile::copy(esempio + QLatin1Char('/') + f, dir->filePath(f));
            QFile(dir->filePath(f)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        return dir;
    }

    // The job in `cartella` opened on the plan as the window opens it: a step cut short settled, its
    // drawing settings and block ids read, its analysis loaded and remembered.
    void apri(const QString& cartella) {
        const QString file = JobFiles::jobDatabasePath(cartella);
        auto db = JobDatabase::open(file);
        PlanStep::CompletaPassoInterrotto(cartella, db.get());
        piano.Lega(db, file, cartella + QLatin1Char('/'));
        QSqlQuery generali(db->connection());
        generali.exec(QStringLiteral("SELECT * FROM DatiGenerali"));
        generali.next();
        DisegnoLavoro::Leggi(generali.record(), piano.Disegno(), DisegnoLavoro::Lettura::Tutte);
        piano.LeggiIdBlocchi();
        RigheCalcolo::NuoveRadici(radici);
        AnalisiReti::Carica(*db, {radici[0].get(), radici[1].get(), radici[2].get()});
        AnalisiSuperata::Ricorda(piano, radici);
        // The whole plan in a window of a screen's size: the control's picks (20 pixels) are about a
        // metre wide.
        dbc.setViewportSize(QSize(1200, 800));
        piano.RidisegnaTutto();
        dbc.Zoom(0);
    }

    // "Analizza rete" as the page runs it: one step of the plan, its boxes after it, then remembered.
    void analizza() {
        FinestraAnalisiDelPiano finestra(editor);
        AnalisiDisegno::ContestoAnalisi c{dbc,
                                          piano.percorsi().NomeDBGraficoMAIN,
                                          *piano.database(),
                                          piano.Disegno().UnitaDisegno,
                                          piano.Disegno().DimTestoRete,
                                          finestra};
        AnalisiDisegno::AnalizzaReti(c, radici);
        AnalisiSuperata::Ricorda(piano, radici);
    }

    // The entity `id` of a drawing as stored, or none.
    static std::optional<DrawingRow> entita(const QString& disegno, const QString& id) {
        for (DrawingRow& r : drawingRows(disegno, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("ID")).trimmed() == id.trimmed()) {
                return std::move(r);
            }
        }
        return std::nullopt;
    }
    static QPointF punto(const DrawingRow& r) {
        return {r.value(QStringLiteral("VX1")).toDouble(), r.value(QStringLiteral("VY1")).toDouble()};
    }
    // Where the boiler room is inserted, or none.
    std::optional<QPointF> centrale() {
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("DESCR")).startsWith(QLatin1String("INSERT")) &&
                r.value(QStringLiteral("DESCR")).mid(10).trimmed() == piano.blocchi().Centrale.trimmed()) {
                return punto(r);
            }
        }
        return std::nullopt;
    }
    // The first door unit's symbol, or none.
    std::optional<QPointF> usp() {
        const QVariant id = piano.database()->scalar(
            QStringLiteral("SELECT id_graficoUSP FROM DatiUSP ORDER BY rowid LIMIT 1"));
        if (!id.isValid()) {
            return std::nullopt;
        }
        const auto r = entita(piano.percorsi().NomeDBGraficoTERMO, id.toString());
        return r ? std::optional(punto(*r)) : std::nullopt;
    }

    CatalogueFixture catalogo{CatalogueFixture::Tables::Sample};
    RigheCalcolo::RadiciRete radici;
};
