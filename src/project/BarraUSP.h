#pragma once

#include <QObject>

class QWidget;
class sdBarEX;

// The tool frame of the door-unit page (page 6), frmOpzioniUSP: the tool bar tlbFunzioniUSP with its one
// button, which places door air-curtain units on the plan. The window's page switch shows it on page 6
// only.
class BarraUSP : public QObject {
    Q_OBJECT
public:
    // Made inside `parent` (the column beside the plan), hidden. The window binds its button
    // to the plan command (TabellaComandi).
    explicit BarraUSP(QWidget* parent);

    QWidget* frmOpzioniUSP() const { return frame_; }
    sdBarEX* tlbFunzioniUSP() const { return barra_; }

    void mostra(bool visibile);
    // The bar's button (text 795, picture 10) and caption (243) in the language shown.
    void CambiaLingua();
    // Presses button `indice` of the bar as a click on it does: the window starts the command the
    // plan command table gives that button.
    void tlbFunzioniUSP_BtnClick(int indice);

private:
    QWidget* frame_ = nullptr;
    sdBarEX* barra_ = nullptr;
};
