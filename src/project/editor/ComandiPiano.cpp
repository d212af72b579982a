// The plan's command state machine: what a click on the plan does in each command code, the mouse-move
// feedback, and the object popups of a right click with no command armed.
#include "core/Database.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/BuildingOutline.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlanPicking.h"
#include "drawing/PlanStep.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/PosizioniRuotate.h"

#include <algorithm>
#include <cmath>
#include <optional>

using modLingua::Testo;
using namespace DrawingCursor;

namespace {

constexpr int Sinistro = 1;
constexpr int Destro = 2;
// How long a refused point's message stays in the prompt line.
constexpr int DurataRifiuto = 500;

} // namespace

// ------------------------------------------------------------------ arming

void PlanEditor::ArmaComando(std::int16_t codice, const QString& prompt) {
    AnnullaComandoInCorso();
    StatoComando = codice;
    host_.ScriviStato(prompt);
}

void PlanEditor::AnnullaComandoInCorso() {
    // A command in progress is abandoned the way its own cancel would, so that nothing it drew or
    // committed half-way is left for the next command to pick up.
    switch (StatoComando) {
    case 0:
        return;
    case 1:
    case 2:
        mnAnnullaInsLocale_Click();
        return;
    case 12:
    case 24:
    case 27:
    case 30:
        annullaInserimento();
        return;
    default:
        DBC_Click(Destro, contestoAttuale().Curr_X_Click, contestoAttuale().Curr_Y_Click);
        // Codes whose right click only opens a popup or keeps the command armed end here.
        StatoComando = 0;
        return;
    }
}

void PlanEditor::TastoEsc() {
    if (StatoComando == 0 || inputModaleInCorso()) {
        return;
    }
    AnnullaComandoInCorso();
    host_.ScriviStato(QString());
}

void PlanEditor::rifiutaPunto(const QString& motivo) {
    host_.Beep();
    // The reason stays: a prompt written back after a moment would take it away before it is read.
    host_.ScriviStato(motivo);
    rifiutoInCorso_ = true;
    host_.Temporizza(DurataRifiuto, [this] { rifiutoInCorso_ = false; });
}

// ------------------------------------------------------------------ shared steps

bool PlanEditor::prendiLineaElastica(double& x1, double& y1, double& x2, double& y2) {
    const PlanContext& ctx = contesto();
    openDatabase(dbc_, ctx.NomeDBGraficoAPP);
    dbc_.UseKeyOrder();
    dbc_.Seek(QStringLiteral("Ea"));
    const bool trovata = dbc_.Found();
    if (trovata) {
        x1 = field(dbc_, "VX1");
        y1 = field(dbc_, "VY1");
        x2 = field(dbc_, "VX2");
        y2 = field(dbc_, "VY2");
        dbc_.DeleteRecord();
        dbc_.Pack();
    }
    closeDatabase(dbc_);
    return trovata;
}

void PlanEditor::registraSegmento(const QString& layer, double x1, double y1, double x2, double y2) {
    PlanContext& ctx = contesto();
    openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
    if (layer.isEmpty()) {
        tubi_->LayerTuboCorrente();
    } else {
        dbc_.SetCurrentLayer(layer);
    }
    dbc_.AddLine(IdPolilineaCorrente, x1, y1, x2, y2);
    IdPolilineaCorrente = dbc_.CurrentId().trimmed();
    dbc_.HighlightEntity(IdPolilineaCorrente, 256);
    ctx.Curr_X_Click = x2;
    ctx.Curr_Y_Click = y2;
    closeDatabase(dbc_);
}

void PlanEditor::cancellaRettangoloElastico(bool ridisegnaVia) {
    const QString path = contesto().NomeDBGraficoAPP;
    static const char* const lati[] = {"a", "b", "c", "d"};
    if (ridisegnaVia) {
        openDatabase(dbc_, path);
        for (const char* id : lati) {
            dbc_.DrawEntity(QLatin1String(id), -256);
        }
        closeDatabase(dbc_);
    }
    for (const char* id : lati) {
        DrawingRecords::CancellaEntitaGrafica(dbc_, path, QLatin1String(id));
    }
    closeDatabase(dbc_);
}

void PlanEditor::svuotaAppoggio() {
    DrawingRecords::SvuotaDatabaseAppoggio(dbc_, contesto().NomeDBGraficoAPP);
    closeDatabase(dbc_);
}

void PlanEditor::nascondiLato() {
    host_.MostraLunghezzaLato(false, 0);
}

void PlanEditor::fine(bool ridisegna) {
    StatoComando = 0;
    host_.ScriviStato(QString());
    if (ridisegna) {
        piano_.RidisegnaTutto();
    }
}

QString PlanEditor::apriPopup(const QString& popup, const QStringList& voci) {
    PopupAppenaMostrato = true;
    const QString scelta = host_.MostraPopup(popup, voci);
    if (!scelta.isEmpty()) {
        EseguiVocePopup(scelta);
    }
    return scelta;
}

// ------------------------------------------------------------------ clicks

void PlanEditor::eseguiPasso(const std::function<void()>& azione) {
    if (passoAperto_) {
        azione();
        return;
    }
    const PianoLavoro::Percorsi& p = piano_.percorsi();
    PlanStep passo(piano_.database(), {p.NomeDBGraficoMAIN, p.NomeDBGraficoTERMO});
    passoAperto_ = true;
    try {
        azione();
        passo.commit();
    } catch (...) {
        passoAperto_ = false;
        passo.annulla();
        // The stores are as before the step; the view may still show what the step drew.
        try {
            piano_.RidisegnaTutto();
        } catch (...) {
            // The failure of the step is the one to report.
        }
        throw;
    }
    passoAperto_ = false;
}

void PlanEditor::DBC_Click(int Button, double X, double Y) {
    if ((Button != Sinistro && Button != Destro) || rifiutoInCorso_) {
        return;
    }
    const bool annidato = passoAperto_;
    try {
        eseguiPasso([&] {
            if (Button == Destro) {
                clickDestro(X, Y);
            } else {
                clickSinistroConSnap(X, Y);
            }
        });
    } catch (...) {
        if (annidato || abbandonoInCorso_) {
            throw; // the step or the abandonment this click is part of ends the command
        }
        // The command goes as an arming would end it, and the failure goes on to be shown. Should
        // the abandonment fail as well, the command simply ends: the first failure is reported.
        abbandonoInCorso_ = true;
        try {
            AnnullaComandoInCorso();
        } catch (...) {
            StatoComando = 0;
        }
        abbandonoInCorso_ = false;
        host_.ScriviStato(QString());
        throw;
    }
}

void PlanEditor::clickSinistroConSnap(double X, double Y) {
    const double xGrezzo = X, yGrezzo = Y;
    const ImpostazioniDisegno& d = piano_.Disegno();
    if (d.SnapAttivo) {
        PlaneGeometry::AgganciaAllaGriglia(X, Y, d.PrimoNodoSnapX, d.PrimoNodoSnapY, d.PassoHSnap,
                                           d.PassoVSnap, d.UnitaDisegno);
    }
    if (PopupAppenaMostrato) {
        // The popup was closed without a choice: this click only takes its traces away.
        PopupAppenaMostrato = false;
        piano_.RidisegnaTutto();
        return;
    }
    clickSinistro(X, Y, xGrezzo, yGrezzo);
}

void PlanEditor::clickSinistro(double X, double Y, double xg, double yg) {
    PlanContext& ctx = contesto();
    const double u = ctx.UnitaDisegno;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const auto primoPunto = [&](double x, double y) {
        ctx.Curr_X_Click = x;
        ctx.Curr_Y_Click = y;
        PrimoPuntoX = x;
        PrimoPuntoY = y;
    };
    switch (StatoComando) {
    case 0:
        if (host_.PaginaAttiva() == 4) {
            primoPunto(xg, yg);
        }
        return;
    case 1:
        host_.ScriviStato(Testo(606));
        primoPunto(X, Y);
        StatoComando = 2;
        ++NumeroPunti;
        latiLocale_ = 0;
        return;
    case 2:
        host_.ScriviStato(Testo(607));
        if (prendiLineaElastica(x1, y1, x2, y2)) {
            registraSegmento(QStringLiteral("LOCALE"), x1, y1, x2, y2);
            ++latiLocale_;
        }
        ++NumeroPunti;
        return;
    case 5:
        primoCliccato_ = QPointF(X, Y);
        AgganciaPuntoBordi(X, Y);
        if (!dentroIlContorno(X, Y)) {
            rifiutaPunto(Testo(943));
            return;
        }
        StatoComando = 6;
        host_.ScriviStato(Testo(609));
        return;
    case 6: {
        QString idZona;
        if (const QString motivo = CreaZonaDaRettangolo(X, Y, idZona); !motivo.isEmpty()) {
            rifiutaPunto(motivo);
            return;
        }
        openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
        dbc_.Seek(QStringLiteral("E") + idZona);
        if (dbc_.Found()) {
            const QString colore = QString::number(ColoriZone[IndiceColoreZona]);
            dbc_.SetField(QStringLiteral("ECOLOR"), colore);
            dbc_.SetField(QStringLiteral("TEXT"), colore);
            IndiceColoreZona =
                IndiceColoreZona < std::int16_t(ColoriZone.size() - 1) ? IndiceColoreZona + 1 : 0;
        }
        closeDatabase(dbc_);
        StatoComando = 0;
        cancellaRettangoloElastico(false);
        piano_.RidisegnaTutto();
        piano_.PianoCambiato();
        host_.ScriviStato(QString());
        openDatabase(dbc_, ctx.NomeDBGraficoTERMO);
        dbc_.DefineLayer(idZona, 7, 2);
        closeDatabase(dbc_);
        return;
    }
    case 7:
        primoPunto(X, Y);
        StatoComando = 8;
        host_.ScriviStato(Testo(608));
        return;
    case 8:
        DisegnaRettangoloGrClick(X, Y);
        StatoComando = 0;
        cancellaRettangoloElastico(false);
        piano_.RidisegnaTutto();
        piano_.PianoCambiato();
        host_.ScriviStato(QString());
        nascondiLato();
        return;
    case 9:
        host_.ScriviStato(Testo(605));
        primoPunto(X, Y);
        StatoComando = 10;
        return;
    case 10:
        if (prendiLineaElastica(x1, y1, x2, y2)) {
            openDatabase(dbc_, ctx.NomeDBGraficoMAIN);
            dbc_.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
            dbc_.AddLine(QString(), x1, y1, x2, y2);
            dbc_.HighlightEntity(dbc_.CurrentId().trimmed(), 256);
            closeDatabase(dbc_);
        }
        fine(true);
        nascondiLato();
        return;
    case 11:
        host_.ScriviStato(Testo(604));
        primoPunto(X, Y);
        StatoComando = 12;
        ++NumeroPunti;
        return;
    case 12:
        if (prendiLineaElastica(x1, y1, x2, y2)) {
            registraSegmento(QStringLiteral("VESTIZIONE"), x1, y1, x2, y2);
            ++NumeroPunti;
        }
        return;
    case 13:
        // A move that would take a unit out of its zone is refused; the units stay picked up.
        if (const QString rifiuto = rifiutoSpostamento(mosseVentilari(X, Y)); !rifiuto.isEmpty()) {
            rifiutaPunto(rifiuto);
            return;
        }
        if (ConfermaSpostaVentilari(X, Y, true)) {
            piano_.RidisegnaTutto();
        }
        fine(false);
        return;
    case 19:
    case 33:
    case 35:
        ctx.Curr_X_Click = xg;
        ctx.Curr_Y_Click = yg;
        ++StatoComando;
        host_.ScriviStato(Testo(611));
        return;
    case 20:
    case 34:
    case 36: {
        cancellaRettangoloElastico(true);
        const double cx = ctx.Curr_X_Click, cy = ctx.Curr_Y_Click;
        if (StatoComando == 20) {
            PlanPicking::CancellaTestiInFinestra(ctx, ctx.NomeDBGraficoMAIN, cx, cy, xg, yg);
            StatoComando = 0;
        } else if (StatoComando == 34) {
            ModificaTestoVestizione(cx, cy, xg, yg);
            StatoComando = 0;
        } else {
            // The text is moved by a modal point input: no command may be armed meanwhile.
            StatoComando = 0;
            SpostaTestoVestizione(cx, cy, xg, yg);
        }
        piano_.RidisegnaTutto();
        host_.ScriviStato(QString());
        return;
    }
    case 22:
    case 25:
    case 28: {
        double x = xg, y = yg;
        if (!tubi_->AgganciaEstremoTubo(x, y)) {
            rifiutaPunto(Testo(610));
            return;
        }
        primoPunto(x, y);
        host_.ScriviStato(Testo(613));
        ++StatoComando;
        ++NumeroPunti;
        DisegnaMarcatore(QStringLiteral("b"), x, y);
        return;
    }
    case 23:
    case 26:
    case 29: {
        double x = xg, y = yg;
        if (!tubi_->AgganciaEstremoTubo(x, y)) {
            rifiutaPunto(Testo(610));
            return;
        }
        SecondoPuntoX = x;
        SecondoPuntoY = y;
        host_.ScriviStato(Testo(615));
        ++StatoComando;
        ++NumeroPunti;
        DisegnaMarcatore(QStringLiteral("e"), x, y);
        return;
    }
    case 24:
    case 27:
    case 30:
        if (prendiLineaElastica(x1, y1, x2, y2)) {
            registraSegmento(QString(), x1, y1, x2, y2);
        }
        ++NumeroPunti;
        return;
    case 31:
        ConfermaScalaCentrale(xg, yg);
        StatoComando = 0;
        return;
    case 32:
        ConfermaSpostaCentrale(X, Y);
        StatoComando = 0;
        return;
    case 37:
        ctx.Curr_X_Click = xg;
        ctx.Curr_Y_Click = yg;
        StatoComando = 38;
        host_.ScriviStato(Testo(612));
        return;
    case 38:
        cancellaRettangoloElastico(true);
        StatoComando = 0;
        SelezioneMultiplaVentilari(ctx.Curr_X_Click, ctx.Curr_Y_Click, xg, yg);
        if (!VentilariSelezionati.empty() && !VentilariSelezionati.front().Id.isEmpty()) {
            SelezioneMultiplaAttiva = true;
            apriPopup(QStringLiteral("mnPopupVentilaro"), VociPopupVentilaro);
        } else {
            SelezioneMultiplaAttiva = false;
        }
        host_.ScriviStato(QString());
        return;
    case 39:
        host_.ScriviStato(Testo(616));
        primoPunto(X, Y);
        StatoComando = 40;
        return;
    case 40:
        if (prendiLineaElastica(x1, y1, x2, y2)) {
            DisegnaFreccia(x1, y1, x2, y2);
        }
        fine(true);
        return;
    case 41:
        host_.ScriviStato(Testo(617));
        primoPunto(X, Y);
        StatoComando = 42;
        return;
    case 42:
        if (prendiLineaElastica(x1, y1, x2, y2)) {
            host_.ScriviStato(QString());
            // Measured to the click as snapped, not to the rubber line's end turned by ORTHO.
            const double metri = PlaneGeometry::Distanza(PrimoPuntoX, PrimoPuntoY, X, Y) / u;
            messageBox(Testo(618) + formatNumber(metri, 2) + QStringLiteral(" [m]"), {}, MsgBox::OkOnly,
                       MsgBox::Information);
        }
        fine(true);
        return;
    case 43:
        ctx.Curr_X_Click = xg;
        ctx.Curr_Y_Click = yg;
        StatoComando = 44;
        host_.ScriviStato(Testo(786));
        return;
    case 44:
        StatoComando = 0;
        cancellaRettangoloElastico(false);
        tubi_->CancellaTubazioniSelezionate(ctx.Curr_X_Click, ctx.Curr_Y_Click, xg, yg);
        DrawingRecords::CancellaCroce(dbc_, ctx.NomeDBGraficoAPP, false);
        piano_.RidisegnaTutto();
        host_.ScriviStato(QString());
        return;
    case 45:
        sceltaTuboDaCollegare(xg, yg);
        return;
    case 46:
        ctx.Curr_X_Click = xg;
        ctx.Curr_Y_Click = yg;
        StatoComando = 47;
        host_.ScriviStato(Testo(791));
        return;
    case 47: {
        StatoComando = 0;
        cancellaRettangoloElastico(false);
        CancellaEntitaAppoggio(QStringLiteral("fe"));
        CancellaEntitaAppoggio(QStringLiteral("ff"));
        const bool collegati = tubi_->CollegaVentilariSelezionati(ctx.Curr_X_Click, ctx.Curr_Y_Click, xg, yg);
        DrawingRecords::CancellaCroce(dbc_, ctx.NomeDBGraficoAPP, false);
        piano_.RidisegnaTutto();
        if (collegati) {
            host_.ScriviStato(QString());
        } else {
            messageBox(Testo(792), Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
            StatoComando = 46;
            host_.ScriviStato(Testo(791));
        }
        return;
    }
    case 49:
        ConfermaSpostaUSP(X, Y, true);
        piano_.RidisegnaTutto();
        fine(false);
        return;
    default:
        return;
    }
}

void PlanEditor::sceltaTuboDaCollegare(double x, double y) {
    PlanContext& ctx = contesto();
    QString id;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    if (!tubi_->TrovaTuboNelPunto(x, y, id, x1, x2, y1, y2) || NodiTuboCorrente.empty()) {
        messageBox(Testo(790), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    // The pipe found becomes node 0, and its line's ends the segment the units are connected to.
    NodoTubo& nodo = NodiTuboCorrente.front();
    nodo.IdGraficoNodo = id;
    nodo.DBGraficoNodo = QStringLiteral("DBCMain");
    Line_Ini_X = x1;
    Line_Ini_Y = y1;
    Line_End_X = x2;
    Line_End_Y = y2;
    const QString path = percorsoNodo(nodo.DBGraficoNodo);
    bool trovato = false;
    if (!path.isEmpty()) {
        openDatabase(dbc_, path);
        dbc_.Seek(QStringLiteral("E") + nodo.IdGraficoNodo.trimmed());
        trovato = dbc_.Found();
        if (trovato) {
            dbc_.HighlightEntity(nodo.IdGraficoNodo.trimmed(), 1);
            nodo.XPrimoPunto = generalFormat(Line_Ini_X);
            nodo.YPrimoPunto = generalFormat(Line_Ini_Y);
            nodo.XSecondoPunto = generalFormat(Line_End_X);
            nodo.YSecondoPunto = generalFormat(Line_End_Y);
        }
        closeDatabase(dbc_);
    }
    if (!trovato) {
        messageBox(Testo(790), {}, MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    DisegnaMarcatore(QStringLiteral("fe"), Line_Ini_X, Line_Ini_Y);
    DisegnaMarcatore(QStringLiteral("ff"), Line_End_X, Line_End_Y);
    StatoComando = 46;
    host_.ScriviStato(Testo(789));
    (void)ctx;
}

QString PlanEditor::percorsoNodo(const QString& database) const {
    // Only the job's own drawing databases: a stored name never becomes a path of its own.
    const PianoLavoro::Percorsi& p = piano_.percorsi();
    const QString nome = database.trimmed();
    if (nome == QLatin1String("DBCMain")) {
        return p.NomeDBGraficoMAIN;
    }
    if (nome == QLatin1String("DBCTermo")) {
        return p.NomeDBGraficoTERMO;
    }
    return {};
}

void PlanEditor::clickDestro(double X, double Y) {
    PlanContext& ctx = contesto();
    switch (StatoComando) {
    case 0:
        SelezionaOggetto(X, Y);
        return;
    case 1:
    case 2:
        apriPopup(QStringLiteral("mnPopUpLocale"),
                  NumeroPunti > 2 && latiLocale_ >= 2
                      ? QStringList{QStringLiteral("mnChiudiLocale"), QStringLiteral("mnAnnullaInsLocale")}
                      : QStringList{QStringLiteral("mnAnnullaInsLocale")});
        return;
    case 6:
        cancellaRettangoloElastico(false);
        [[fallthrough]];
    case 5:
        fine(true);
        return;
    case 7:
    case 8:
    case 9:
    case 10:
        svuotaAppoggio();
        fine(true);
        nascondiLato();
        return;
    case 11:
        svuotaAppoggio();
        return;
    case 12:
        svuotaAppoggio();
        apriPopup(QStringLiteral("mnPopUpPolilinea"),
                  NumeroPunti > 1
                      ? QStringList{QStringLiteral("mnTerminaIns"), QStringLiteral("mnAnnullaIns")}
                      : QStringList{QStringLiteral("mnAnnullaIns")});
        return;
    case 13:
        ConfermaSpostaVentilari(0, 0, false);
        piano_.RidisegnaTutto();
        fine(false);
        return;
    case 19:
    case 33:
    case 35:
        // As the other window commands in their first step: the right click cancels.
        fine(false);
        return;
    case 20:
    case 34:
    case 36:
        svuotaAppoggio();
        fine(true);
        return;
    case 22:
    case 23:
    case 25:
    case 26:
    case 28:
    case 29:
        CancellaEntitaAppoggio(QStringLiteral("b"));
        CancellaEntitaAppoggio(QStringLiteral("e"));
        fine(false);
        return;
    case 24:
    case 27:
    case 30:
        apriPopup(QStringLiteral("mnPopUpPolilinea"),
                  {QStringLiteral("mnTerminaIns"), QStringLiteral("mnAnnullaIns")});
        return;
    case 31:
    case 32:
        CancellaCopiaCentrale();
        fine(false);
        return;
    case 37:
    case 38:
        StatoComando = 0;
        SelezioneMultiplaAttiva = false;
        svuotaAppoggio();
        host_.ScriviStato(QString());
        piano_.RidisegnaTutto();
        return;
    case 39:
    case 40:
    case 41:
    case 42:
        svuotaAppoggio();
        fine(true);
        return;
    case 43:
    case 44: {
        const bool secondo = StatoComando == 44;
        host_.ScriviStato(QString());
        if (secondo) {
            svuotaAppoggio();
            piano_.RidisegnaTutto();
        }
        StatoComando = 0;
        return;
    }
    case 45:
        CancellaEntitaAppoggio(QStringLiteral("fe"));
        CancellaEntitaAppoggio(QStringLiteral("ff"));
        fine(false);
        return;
    case 46:
    case 47: {
        CancellaEntitaAppoggio(QStringLiteral("fe"));
        CancellaEntitaAppoggio(QStringLiteral("ff"));
        host_.ScriviStato(QString());
        if (!NodiTuboCorrente.empty()) {
            const QString path = percorsoNodo(NodiTuboCorrente.front().DBGraficoNodo);
            if (!path.isEmpty()) {
                openDatabase(dbc_, path);
                dbc_.HighlightEntity(NodiTuboCorrente.front().IdGraficoNodo.trimmed(), 256);
                closeDatabase(dbc_);
            }
        }
        if (StatoComando == 47) {
            svuotaAppoggio();
            piano_.RidisegnaTutto();
        }
        StatoComando = 0;
        return;
    }
    case 49:
        ConfermaSpostaUSP(0, 0, false);
        piano_.RidisegnaTutto();
        fine(false);
        return;
    default:
        return;
    }
    (void)ctx;
}

// ------------------------------------------------------------------ mouse moves

void PlanEditor::DBC_MouseMove(double X, double Y) {
    const ImpostazioniDisegno& d = piano_.Disegno();
    host_.ScriviCoordinate(X / d.UnitaDisegno, Y / d.UnitaDisegno);
    // While a point is asked for modally, or a refused point is being shown, nothing else follows
    // the cursor: no database is opened under the input in progress.
    if (inputModaleInCorso() || rifiutoInCorso_) {
        return;
    }
    PlanContext& ctx = contesto();
    if (host_.PaginaAttiva() == 7) {
        BuildingOutline::DisegnaCroce(ctx, ctx.NomeDBGraficoAPP, X, Y, d.StartX, d.StartY,
                                      d.DimensioneDisegnoH, d.DimensioneDisegnoV);
    }
    double xs = X, ys = Y;
    if (d.SnapAttivo) {
        PlaneGeometry::AgganciaAllaGriglia(xs, ys, d.PrimoNodoSnapX, d.PrimoNodoSnapY, d.PassoHSnap,
                                           d.PassoVSnap, d.UnitaDisegno);
    }
    const auto lunghezza = [&] {
        return long(
            CLng(PlaneGeometry::Distanza(ctx.Curr_X_Click, ctx.Curr_Y_Click, xs, ys) / d.UnitaDisegno));
    };
    switch (StatoComando) {
    case 2:
    case 10:
    case 12:
    case 40:
    case 42:
        BuildingOutline::AggiornaLineaElastica(ctx, ctx.NomeDBGraficoAPP, xs, ys, d.OrthoAttivo ? -1 : 0);
        host_.MostraLunghezzaLato(true, lunghezza());
        return;
    case 24:
    case 27:
    case 30:
        BuildingOutline::AggiornaLineaElastica(ctx, ctx.NomeDBGraficoAPP, xs, ys, d.OrthoAttivo ? -1 : 0);
        host_.MostraLunghezzaTubo(lunghezza());
        return;
    case 6:
    case 8:
        BuildingOutline::AggiornaRettangoloElastico(ctx, ctx.NomeDBGraficoAPP, xs, ys);
        return;
    case 20:
    case 34:
    case 36:
    case 38:
    case 44:
    case 47:
        BuildingOutline::AggiornaRettangoloElastico(ctx, ctx.NomeDBGraficoAPP, X, Y);
        return;
    case 13:
        TrascinaVentilari(xs, ys);
        return;
    case 31:
        TrascinaScalaCentrale(X, Y);
        return;
    case 32:
        TrascinaCentrale(xs, ys);
        return;
    case 49:
        TrascinaUSP(xs, ys);
        return;
    default:
        return;
    }
}

// ------------------------------------------------------------------ object popups

const QStringList PlanEditor::VociPopupVentilaro = {
    QStringLiteral("mnSpostaVentilaro"), QStringLiteral("mnRuotaP90"), QStringLiteral("mnRuotaP180"),
    QStringLiteral("mnRuotaM90"),        QStringLiteral("mnRuotaP45"), QStringLiteral("mnRuotaM45")};
const QStringList PlanEditor::VociPopupVentilaroUSP = {QStringLiteral("mnSpostaVentilaroUSP"),
                                                       QStringLiteral("mnRuotaP90USP"),
                                                       QStringLiteral("mnRuotaP180USP"),
                                                       QStringLiteral("mnRuotaM90USP"),
                                                       QStringLiteral("mnRuotaP45USP"),
                                                       QStringLiteral("mnRuotaM45USP"),
                                                       QStringLiteral("mnCambiaTipoVentilaroUSP"),
                                                       QStringLiteral("mnCancellaVentilaroUSP")};
const QStringList PlanEditor::VociPopupTubazione = {QStringLiteral("mnCancellaTubo")};
const QStringList PlanEditor::VociPopupCentrale = {
    QStringLiteral("mnSpostaCentrale"), QStringLiteral("mnScalaCentrale"), QStringLiteral("mnRuotaCentrale"),
    QStringLiteral("mnCancellaCentrale")};
const QStringList PlanEditor::VociPopupVestizione = {QStringLiteral("mnEliminaVestizione"),
                                                     QStringLiteral("mnCambiaProprieta")};

void PlanEditor::SelezionaOggetto(double X, double Y) {
    PlanContext& ctx = contesto();
    const double u = ctx.UnitaDisegno;
    switch (host_.PaginaAttiva()) {
    case 4: {
        IdVentilaroSelezionato.clear();
        PlanPicking::TrovaApparecchio(ctx, ctx.NomeDBGraficoTERMO, X, Y, IdVentilaroSelezionato,
                                      BloccoVentilaroSelezionato, u);
        if (IdVentilaroSelezionato.trimmed().isEmpty()) {
            return;
        }
        const auto db = piano_.database();
        RigaVentilaroSelezionato =
            db ? PosizioniRuotate::RigaVentilaro(*db, IdVentilaroSelezionato) : std::nullopt;
        // A symbol that is not a registered drawn unit gets no popup.
        if (!RigaVentilaroSelezionato) {
            return;
        }
        SelezioneMultiplaAttiva = false;
        apriPopup(QStringLiteral("mnPopupVentilaro"), VociPopupVentilaro);
        return;
    }
    case 6:
        IdUSPSelezionata.clear();
        PlanPicking::TrovaUSP(ctx, ctx.NomeDBGraficoTERMO, X, Y, IdUSPSelezionata, u);
        if (!IdUSPSelezionata.trimmed().isEmpty()) {
            apriPopup(QStringLiteral("mnPopupVentilaroUSP"), VociPopupVentilaroUSP);
        }
        return;
    case 7: {
        double x = X, y = Y;
        PlanPicking::TrovaTubo(ctx, ctx.NomeDBGraficoMAIN, x, y, u, IdTuboSelezionato);
        if (!IdTuboSelezionato.isEmpty()) {
            apriPopup(QStringLiteral("mnPopupTubazione"), VociPopupTubazione);
            return;
        }
        PlanPicking::TrovaCentrale(ctx, ctx.NomeDBGraficoMAIN, X, Y, u, IdCentraleSelezionata);
        if (!IdCentraleSelezionata.isEmpty()) {
            ctx.Curr_X_Click = X;
            ctx.Curr_Y_Click = Y;
            apriPopup(QStringLiteral("mnPopupCentrale"), VociPopupCentrale);
        }
        return;
    }
    case 2: {
        double x = X, y = Y;
        PlanPicking::TrovaVestizione(ctx, ctx.NomeDBGraficoMAIN, x, y, u, IdVestizioneSelezionata,
                                     VestizioneSelezionataPoligono);
        if (!IdVestizioneSelezionata.isEmpty()) {
            apriPopup(QStringLiteral("mnPopupVestizione"), VociPopupVestizione);
        }
        return;
    }
    default:
        return;
    }
}
