#pragma once

#include <QObject>

class QLabel;
class QWidget;
class sdBarEX;

// The tool frame of the pipe-drawing page (page 7), frmOpzioniTubi: the tool bar tlbFunzioniTubi
// (place the boiler room; draw a supply-and-return, supply or return pipe) and the readout lblTubiLato
// of the length of the pipe side being drawn. The window's page switch shows it on page 7 only.
class BarraTubi : public QObject {
    Q_OBJECT
public:
    // Made inside `parent` (the column beside the plan), hidden. The window binds its buttons
    // to the plan commands (TabellaComandi).
    explicit BarraTubi(QWidget* parent);

    QWidget* frmOpzioniTubi() const { return frame_; }
    sdBarEX* tlbFunzioniTubi() const { return barra_; }
    QLabel* lblTubiLato() const { return lato_; }

    void mostra(bool visibile);
    // The bar's four buttons (texts 586 to 589, pictures 1 to 4) and caption (243) in the language
    // shown.
    void CambiaLingua();
    // The length of the pipe side being drawn, whole metres.
    void MostraLunghezzaTubo(long metri);
    // Presses button `indice` of the bar as a click on it does: the window starts the command the
    // plan command table gives that button.
    void tlbFunzioniTubi_BtnClick(int indice);

private:
    QWidget* frame_ = nullptr;
    sdBarEX* barra_ = nullptr;
    QLabel* titoloLato_ = nullptr;
    QLabel* lato_ = nullptr;
};
