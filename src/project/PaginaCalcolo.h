#pragma once

#include <QObject>

class FinestraLavoro;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

// The pipe-calculation page (page 8) of a project window: its tool frame frmOpzioniCalcolo beside the
// plan, with the two network views ("Rete di andata", "Rete di ritorno") and the hidden buttons that
// show them; the network analysis; the pump-data and units dialogs. The page's bar adds its tools to
// the frame (strumenti()). The window's page switch makes one and shows the frame on page 8 only.
class PaginaCalcolo : public QObject {
    Q_OBJECT
public:
    PaginaCalcolo(FinestraLavoro& finestra, QWidget* genitore);

    QWidget* frmOpzioniCalcolo() const { return frame_; }
    QRadioButton* Option2() const { return option2_; }
    QRadioButton* Option3() const { return option3_; }
    QPushButton* btnAndata() const { return btnAndata_; }
    QPushButton* btnRitorno() const { return btnRitorno_; }
    // The frame's column under the views, where the calculation tools go.
    QVBoxLayout* strumenti() const { return strumenti_; }

    // The frame shown on page 8, hidden on the others; page 8 selects "Rete di andata" and shows the
    // supply network: its rows in the grid, its caption, its node numbers.
    void mostra(bool pagina8);

    // The views: the network's node numbers on the plan, its rows in the pipe grid with their title,
    // ReteVisualizzata, then a redraw. Option2/Option3 are the options' own clicks.
    void btnAndata_Click();
    void btnRitorno_Click();
    void Option2_Click();
    void Option3_Click();
    // The option of the network selected, as the analysis and the calculation do before showing it.
    void selezionaRete(int rete);

    // "Analizza rete": the drawn pipes analysed into the two networks (AnalisiDisegno::AnalizzaReti).
    void AnalizzaReti();
    // The pump dialog with the job's pump flow, head and water content.
    void MostraDatiPompa();
    // The units of the pipe grid's columns.
    void btnUnitaDiMisura_Click();

private:
    void mostraRete(int rete);

    FinestraLavoro& f_;
    // Children of the frame, which lives as long as the page's parent.
    QWidget* frame_ = nullptr;
    QRadioButton *option2_ = nullptr, *option3_ = nullptr;
    QPushButton *btnAndata_ = nullptr, *btnRitorno_ = nullptr;
    QVBoxLayout* strumenti_ = nullptr;
};
