#pragma once

#include <QObject>

class PlanEditor;
class QLabel;
class QWidget;
class sdBarEX;

// The tool frame of the pipe-drawing page (page 7), frmOpzioniTubi: the tool bar tlbFunzioniTubi
// (place the boiler room; draw a supply-and-return, supply or return pipe) and the readout lblTubiLato
// of the length of the pipe side being drawn. The window's page switch shows it on page 7 only.
class BarraTubi : public QObject {
    Q_OBJECT
public:
    // Made inside `parent` (the column beside the plan), hidden; its buttons start the editor's commands.
    BarraTubi(PlanEditor& editor, QWidget* parent);

    QWidget* frmOpzioniTubi() const { return frame_; }
    sdBarEX* tlbFunzioniTubi() const { return barra_; }
    QLabel* lblTubiLato() const { return lato_; }

    void mostra(bool visibile);
    // The bar's four buttons (texts 586 to 589, pictures 1 to 4) and caption (243) in the language
    // shown.
    void CambiaLingua();
    // The length of the pipe side being drawn, whole metres.
    void MostraLunghezzaTubo(long metri);
    // A button of the bar: one step of the user, as a plan click is; a failure is shown and the window
    // goes on.
    void tlbFunzioniTubi_BtnClick(int indice);

private:
    PlanEditor& editor_;
    QWidget* frame_ = nullptr;
    sdBarEX* barra_ = nullptr;
    QLabel* titoloLato_ = nullptr;
    QLabel* lato_ = nullptr;
};
