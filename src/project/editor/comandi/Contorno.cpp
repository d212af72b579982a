// The building outline: its starter, the vertices clicked, closing it into the outline polygon and
// abandoning it.
#include "project/editor/comandi/Contorno.h"

#include "core/JobDatabase.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/BuildingOutline.h"
#include "drawing/DrawingCursor.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"

using modLingua::Testo;
using namespace DrawingCursor;

namespace {

// The number of layer LOCALE in the main database, which the outline's sides are drawn on.
const QString LayerLocale = QStringLiteral("1");

// Deletes every record of the entity `id` of the open database: its entity record and, for a
// polygon, its vertices; then packs.
void cancellaEntita(DrawingStore& dbc, const QString& id) {
    dbc.UseKeyOrder();
    for (const QString& sezione : {QStringLiteral("E"), QStringLiteral("P")}) {
        dbc.Seek(sezione + id);
        while (dbc.Found() && inSection(dbc, sezione) && dbc.GetField(QStringLiteral("ID")).trimmed() == id) {
            dbc.DeleteRecord();
            dbc.Skip(1);
        }
    }
    dbc.Pack();
}

} // namespace

void Avvii::mnDisegnaLocale(PlanEditor& editor) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    editor.ArmaComando(std::make_unique<ComandoContorno>(editor), Testo(634));
    PlanContext& ctx = editor.contesto();
    openDatabase(editor.DBC(), ctx.NomeDBGraficoMAIN);
    editor.DBC().SetCurrentLayer(QStringLiteral("LOCALE"));
    closeDatabase(editor.DBC());
    editor.host().MostraLunghezza(PlanHost::Lunghezza::Lato, true, 0);
}

std::int16_t ComandoContorno::StatoComando() const {
    return stato_ == Stato::PrimoVertice ? 1 : 2;
}

void ComandoContorno::clickSinistro(const PuntoPiano& p) {
    PlanEditor& e = editor();
    if (stato_ == Stato::PrimoVertice) {
        e.host().ScriviStato(Testo(606));
        primoPunto(p.X, p.Y);
        stato_ = Stato::Vertici;
        ++numeroPunti_;
        lati_ = 0;
        return;
    }
    e.host().ScriviStato(Testo(607));
    if (const auto linea = e.piano().elastico().PrendiLinea()) {
        const auto [x1, y1, x2, y2] = *linea;
        e.registraSegmento(QStringLiteral("LOCALE"), id_, x1, y1, x2, y2);
        ++lati_;
    }
    ++numeroPunti_;
}

void ComandoContorno::clickDestro(const PuntoPiano&) {
    editor().apriPopup(QStringLiteral("mnPopUpLocale"),
                       numeroPunti_ > 2 && lati_ >= 2 ? QStringList{QStringLiteral("mnChiudiLocale"),
                                                                    QStringLiteral("mnAnnullaInsLocale")}
                                                      : QStringList{QStringLiteral("mnAnnullaInsLocale")});
}

void ComandoContorno::movimento(const PuntoPiano& p) {
    if (stato_ == Stato::Vertici) {
        lineaElastica(p);
    }
}

void ComandoContorno::abbandona() {
    editor().ImpostaPopupAppenaMostrato(false);
    annulla();
}

bool ComandoContorno::voce(const QString& nome) {
    if (nome == QLatin1String("mnChiudiLocale")) {
        chiudi();
        return true;
    }
    if (nome == QLatin1String("mnAnnullaInsLocale")) {
        annulla();
        return true;
    }
    return false;
}

void ComandoContorno::chiudi() {
    if (stato_ != Stato::Vertici) {
        return;
    }
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    PlanContext& ctx = e.contesto();
    const QString id = id_.trimmed();

    // The sides share one id and come back in the order they were drawn: each gives its start, and
    // the last one's end is the last vertex clicked.
    std::vector<VerticePoligono> vertici;
    double xFine = 0, yFine = 0;
    if (!id.isEmpty()) {
        openDatabase(dbc, ctx.NomeDBGraficoMAIN);
        dbc.UseKeyOrder();
        dbc.Seek(QStringLiteral("E") + id);
        while (dbc.Found() && inSection(dbc, QStringLiteral("E")) &&
               dbc.GetField(QStringLiteral("ID")).trimmed() == id) {
            if (dbc.GetField(QStringLiteral("LAYER")).trimmed() == LayerLocale) {
                vertici.push_back({{}, field(dbc, "VX1"), field(dbc, "VY1"), id});
                xFine = field(dbc, "VX2");
                yFine = field(dbc, "VY2");
            }
            dbc.Skip(1);
        }
        closeDatabase(dbc);
    }
    // Two sides at least make an outline; the popup offers closing only then.
    if (vertici.size() < 2) {
        return;
    }
    vertici.push_back({{}, xFine, yFine, id});
    // An outline that crosses itself is no building: the user adds or moves vertices, or cancels.
    if (!BuildingOutline::ContornoDaChiudere(ctx, vertici)) {
        messageBox(Testo(947), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }

    openDatabase(dbc, ctx.NomeDBGraficoMAIN);
    cancellaEntita(dbc, id);
    closeDatabase(dbc);
    BuildingOutline::ChiudiPoligonoLocale(ctx, ctx.NomeDBGraficoMAIN, vertici);
    closeDatabase(dbc);

    fine(true);
}

void ComandoContorno::annulla() {
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    e.svuotaAppoggio();
    const QString id = id_.trimmed();
    if (!id.isEmpty()) {
        openDatabase(dbc, e.contesto().NomeDBGraficoMAIN);
        cancellaEntita(dbc, id);
        closeDatabase(dbc);
    }
    fine(false);
}

void ComandoContorno::fine(bool disegnato) {
    PlanEditor& e = editor();
    e.nascondiLato();
    e.terminaComando();
    PianoLavoro& piano = e.piano();
    if (const auto db = piano.database()) {
        JobDatabase::DatiGenerali::write(*db, {{QStringLiteral("LocaleDisegnato"), int(disegnato)}});
        piano.RigheCambiate();
    }
    piano.PianoCambiato();
    e.host().ScriviStato(QString());
    piano.RidisegnaTutto();
}
