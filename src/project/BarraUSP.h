#pragma once

#include <QObject>

class PlanEditor;
class QWidget;
class sdBarEX;

// The tool frame of the door-unit page (page 6), frmOpzioniUSP: the tool bar tlbFunzioniUSP with its one
// button, which places door air-curtain units on the plan. The window's page switch shows it on page 6
// only.
class BarraUSP : public QObject {
    Q_OBJECT
public:
    // Made inside `parent` (the column beside the plan), hidden; its button starts the editor's command.
    BarraUSP(PlanEditor& editor, QWidget* parent);

    QWidget* frmOpzioniUSP() const { return frame_; }
    sdBarEX* tlbFunzioniUSP() const { return barra_; }

    void mostra(bool visibile);
    // The bar's button (text 795, picture 10) and caption (243) in the language shown.
    void CambiaLingua();
    // A button of the bar: 0 starts the placement cycle, whose every placed unit is a plan step of its
    // own; a failure is shown and the window goes on.
    void tlbFunzioniUSP_BtnClick(int indice);

private:
    PlanEditor& editor_;
    QWidget* frame_ = nullptr;
    sdBarEX* barra_ = nullptr;
};
