#include "network/CancellazioneTubi.h"

#include "core/Database.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PipeDeletion.h"
#include "drawing/PlanContext.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"

#include <QSet>
#include <QStringList>

namespace CancellazioneTubi {

namespace {

using DrawingCursor::field;
using DrawingCursor::inSection;

const QLatin1String EtichettaFinestra("Cancella Tubazioni Selezionate");
// The question of the window deletion and its title.
constexpr int TestoConfermaFinestra = 787;
constexpr int TitoloAttenzione = 67;
constexpr int Rosso = 1;

QString text(const DrawingStore& dbc, const char* name) {
    return dbc.GetField(QLatin1String(name)).trimmed();
}

// The numbers of the layers named, from the L records; a name the database lacks gives none.
QSet<QString> numeriLayer(DrawingStore& dbc, const std::vector<const char*>& nomi) {
    QSet<QString> numeri;
    dbc.Seek(QStringLiteral("L"));
    for (; inSection(dbc, QStringLiteral("L")); dbc.Skip(1)) {
        const QString nome = text(dbc, "DESCR");
        for (const char* cercato : nomi) {
            if (nome == QLatin1String(cercato)) {
                numeri.insert(text(dbc, "ID"));
            }
        }
    }
    return numeri;
}

// The id of the block definition with that name; empty when there is none.
QString idBlocco(DrawingStore& dbc, const QString& nome) {
    dbc.Seek(QStringLiteral("N"));
    for (; inSection(dbc, QStringLiteral("N")); dbc.Skip(1)) {
        if (text(dbc, "DESCR") == nome) {
            return text(dbc, "ID");
        }
    }
    return {};
}

} // namespace

const ComandoPerTipo& Comando(Tipo tipo) {
    static const ComandoPerTipo tutte{
        622, 0, {"ANDATA", "ANDATARITORNO", "RITORNO", "ABBINATI", "NUMERIANDATA", "NUMERIRITORNO"}};
    static const ComandoPerTipo andataRitorno{620, 1, {"ANDATARITORNO", "NUMERIANDATA", "NUMERIRITORNO"}};
    static const ComandoPerTipo andata{619, 2, {"ANDATA", "NUMERIANDATA", "NUMERIRITORNO"}};
    // ABBINATI holds the return pipes drawn from a paired attachment.
    static const ComandoPerTipo ritorno{621, 3, {"RITORNO", "ABBINATI", "NUMERIANDATA", "NUMERIRITORNO"}};
    switch (tipo) {
    case Tipo::AndataRitorno:
        return andataRitorno;
    case Tipo::Andata:
        return andata;
    case Tipo::Ritorno:
        return ritorno;
    case Tipo::Tutte:
        break;
    }
    return tutte;
}

bool CiSonoTubi(Database& job) {
    return job.scalar(QStringLiteral("SELECT 1 FROM DatiTubi LIMIT 1")).isValid();
}

void CancellaTubiPerTipo(DrawingStore& dbc, const QString& mainPath, Database& job, Tipo tipo) {
    const ComandoPerTipo& comando = Comando(tipo);
    Transaction transaction(job);
    job.exec(QStringLiteral("DELETE FROM DatiTubiCalcolo"));
    if (comando.tipologia == 0) {
        job.exec(QStringLiteral("DELETE FROM DatiTubi"));
    } else {
        job.exec(QStringLiteral("DELETE FROM DatiTubi WHERE Tipologia = ?"), {comando.tipologia});
    }

    DrawingCursor::OpenDatabase open(dbc, mainPath);
    dbc.UseKeyOrder();
    const QSet<QString> layers = numeriLayer(dbc, comando.layers);
    if (!layers.isEmpty()) {
        // The boiler room lies on the paired layer: erasing it would make the user place it again.
        const QString centrale = idBlocco(dbc, QStringLiteral("CENTRALE"));
        const QString insertoCentrale =
            centrale.isEmpty() ? QString() : QStringLiteral("INSERT    ") + centrale;
        dbc.Seek(QStringLiteral("E"));
        for (; inSection(dbc, QStringLiteral("E")); dbc.Skip(1)) {
            if (layers.contains(text(dbc, "LAYER")) &&
                (insertoCentrale.isEmpty() || text(dbc, "DESCR") != insertoCentrale)) {
                dbc.DeleteRecord();
            }
        }
        dbc.Pack();
    }
    open.close();
    transaction.commit();
}

QStringList LineeNellaFinestra(DrawingStore& dbc, double x1, double y1, double x2, double y2) {
    QStringList ids;
    dbc.UseKeyOrder();
    const QSet<QString> layers = numeriLayer(dbc, {"ANDATARITORNO", "ANDATA", "RITORNO"});
    if (layers.isEmpty()) {
        return ids;
    }
    const double xmin = PlaneGeometry::Minimo(x1, x2), ymin = PlaneGeometry::Minimo(y1, y2);
    const double xmax = PlaneGeometry::Massimo(x1, x2), ymax = PlaneGeometry::Massimo(y1, y2);
    const auto dentro = [&](double x, double y) { return xmin <= x && x <= xmax && ymin <= y && y <= ymax; };
    dbc.Seek(QStringLiteral("E"));
    for (; inSection(dbc, QStringLiteral("E")); dbc.Skip(1)) {
        if (!dbc.GetField(QStringLiteral("DESCR")).startsWith(QLatin1String("LINE")) ||
            !layers.contains(text(dbc, "LAYER"))) {
            continue;
        }
        const double ax = field(dbc, "VX1"), ay = field(dbc, "VY1");
        const double bx = field(dbc, "VX2"), by = field(dbc, "VY2");
        // The corners of the line's bounding box, not its end points: a slanted line with one end in
        // the window is not taken unless a corner of its box is.
        if (dentro(PlaneGeometry::Minimo(ax, bx), PlaneGeometry::Minimo(ay, by)) ||
            dentro(PlaneGeometry::Massimo(ax, bx), PlaneGeometry::Massimo(ay, by))) {
            ids << text(dbc, "ID");
        }
    }
    return ids;
}

bool CancellaTubazioniSelezionate(PlanContext& ctx, Database& job, double x1, double y1, double x2, double y2,
                                  const std::function<void()>& azzeraAnalisi) {
    DrawingControl& dbc = ctx.dbc;
    TrappedOperation operazione(EtichettaFinestra);
    QStringList ids;
    bool letto = operazione.step([&] {
        DrawingCursor::OpenDatabase open(dbc, ctx.NomeDBGraficoMAIN);
        ids = LineeNellaFinestra(dbc, x1, y1, x2, y2);
        if (!ids.isEmpty()) {
            dbc.HighlightEntities(ids, Rosso);
        }
        open.close();
    });
    if (!letto) {
        return false;
    }
    if (ids.isEmpty()) {
        return true;
    }
    if (!confirmDeletion(modLingua::Testo(TestoConfermaFinestra), modLingua::Testo(TitoloAttenzione))) {
        return true;
    }

    // An id listed twice (several of its lines taken) finds its pipe gone: each pipe goes once.
    QStringList tubi = ids;
    tubi.removeDuplicates();
    DrawingCursor::OpenDatabase open(dbc, ctx.NomeDBGraficoMAIN);
    dbc.UseKeyOrder();
    bool completa = true;
    for (const QString& id : std::as_const(tubi)) {
        // The rows go first, then the lines are marked: a step that fails leaves its pipe whole.
        const bool fatto = operazione.step([&] {
            Transaction transaction(job);
            PipeDeletion::CancellaTuboSenzaCompattare(dbc, job, id);
            transaction.commit();
        });
        if (!fatto) {
            completa = false;
            break;
        }
    }
    // The pipes deleted so far leave the database even when the run ends early.
    dbc.Pack();
    open.close();
    if (!completa) {
        return false;
    }
    return operazione.step(azzeraAnalisi);
}

} // namespace CancellazioneTubi
