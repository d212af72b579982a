#pragma once

#include "platform/cad/PlanRenderer.h"
#include "project/PagineProgetto.h"

#include <QObject>
#include <QString>
#include <array>
#include <initializer_list>
#include <optional>

class BarraCalcoli;
class BarraTubi;
class BarraUSP;
class FinestraLavoro;
class FrameDatiGenerali;
struct ImpostazioniDisegno;
class MenuProgetto;
class PaginaCalcolo;
class QLabel;
class QWidget;

// The workflow pages of a project window and what goes with them: the page switch of the side bar, the
// general-data page, the page title, the GRIGLIA/SNAP/ORTHO switches beside the plan, the menus with their
// commands, the relabelling in a new language and the conversion of the job's texts, the background-file
// check and sending the job by e-mail. The window makes one with its controls and owns it.
class PagineFinestra : public QObject {
    Q_OBJECT
public:
    explicit PagineFinestra(FinestraLavoro& finestra);

    FrameDatiGenerali* frameDatiGenerali() const { return frame_; }
    MenuProgetto* menu() const { return menu_; }
    QLabel* lblDatiGenerali() const { return titolo_; }
    QLabel* lblGriglia() const { return lblGriglia_; }
    QLabel* lblSnap() const { return lblSnap_; }
    QLabel* lblORTHO() const { return lblOrtho_; }
    QWidget* frmControlli() const { return frmControlli_; }
    // The pipe-drawing page's tool frame.
    BarraTubi& barraTubi() const { return *barraTubi_; }
    // The door-unit page's tool frame.
    BarraUSP& barraUSP() const { return *barraUSP_; }
    // The pipe-calculation page: its tool frame, views, analysis and dialogs.
    PaginaCalcolo* paginaCalcolo() const { return calcolo_; }
    // The pipe-calculation page's calculation bar and valve-list button.
    BarraCalcoli* barraCalcoli() const { return barraCalcoli_; }

    // --- the side bar and the pages ---
    void sdOptions_BtnClick(int indice);
    void AggiornaMenuPagina();
    // Enables a side-bar button and remembers the state, so a relabelling can give it back.
    void impostaPulsante(int indice, bool abilitato);
    // The plan has changed whole (a new area): every plan page fits it when next shown, the page
    // shown at once.
    void AdattaViste();

    // The zone and unit-heater grids read the job's rows again (with their captions).
    void AggiornaModelli();

    // --- general data ---
    void CaricaDatiGenerali();
    void AggiornaDatiGenerali();

    // --- language ---
    void CambiaLingua();
    void ConvertiLavoroPerLingua(int vecchio, int nuovo);

    // --- readouts beside the plan ---
    // The cursor's coordinates in metres, "0.00" on every page.
    void ScriviCoordinate(double xMetri, double yMetri);
    // The length of the side being drawn, in whole metres, or the readout hidden.
    void MostraLunghezzaLato(bool visibile, long metri);
    QLabel* lblValX() const { return lblValX_; }
    QLabel* lblValY1() const { return lblValY1_; }
    QLabel* lblLato1() const { return lblLato1_; }

    // --- drawing aids ---
    void AggiornaStatoGriglia();
    void AggiornaStatoSnap();
    void AggiornaStatoOrtho();

    // --- background ---
    bool ControllaFileDiSfondo(QString& file, bool vettoriale);

    // --- menus ---
    void mnApri_Click();
    void mnMandaMail_Click();
    void mnOpzioni_Click();
    void mnInfo_Click();
    void mnMostraSfondo_Click();
    // Show or hide the building outline, or the zones; the item's check mark follows.
    void mnNascondiLocale_Click();
    void mnNascondiZone_Click();

protected:
    // Clicks on the GRIGLIA, SNAP and ORTHO labels.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creaPagine();
    void collegaMenu();
    void mostraPagina(int pagina);
    void mostraTitolo(int pagina);
    // Shows the tool frame of the page shown and hides the others.
    void mostraBarraPagina(int pagina);
    void selezioneRapida();
    void coloraStato(QLabel* etichetta, bool attivo, int testoOn, int testoOff, bool colori);
    // The drawing settings named, from `d`, in one update of the job's row.
    void scriviDisegno(const ImpostazioniDisegno& d, std::initializer_list<const char*> campi);
    void rileggiGenerali();

    FinestraLavoro& f_;
    FrameDatiGenerali* frame_ = nullptr;
    MenuProgetto* menu_ = nullptr;
    QLabel* titolo_ = nullptr;
    QWidget* paginaDisegno_ = nullptr;
    QWidget* frmControlli_ = nullptr;
    BarraTubi* barraTubi_ = nullptr;
    BarraUSP* barraUSP_ = nullptr;
    PaginaCalcolo* calcolo_ = nullptr;
    BarraCalcoli* barraCalcoli_ = nullptr;
    QLabel* lblGriglia_ = nullptr;
    QLabel* lblSnap_ = nullptr;
    QLabel* lblOrtho_ = nullptr;
    QLabel *lblCoordinate_ = nullptr, *lblX_ = nullptr, *lblY_ = nullptr, *lblValX_ = nullptr,
           *lblValY1_ = nullptr;
    QLabel *lblLocale_ = nullptr, *lblLato_ = nullptr, *lblLato1_ = nullptr;
    void testiLetture();
    // The side-bar states the job gave, once the binding has set them.
    std::optional<PagineProgetto::StatiPulsanti> stati_;
    // The view each plan page was left with, by page number: the plan keeps one control for all the
    // pages, whose frames leave it different room. None: the page fits the plan when shown.
    std::array<std::optional<PlanView>, 9> viste_;
};
