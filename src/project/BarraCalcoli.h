#pragma once

#include <QObject>

class FinestraLavoro;
class PaginaCalcolo;
class QPushButton;
class sdBarEX;

// The calculation tools of the pipe-calculation page, in its frame under the network views: the bar
// tlbCalcoli ("Analizza rete", "Calcola", "Ricalcola", "Modifica DN", "Dati pompa") and the button of
// the balancing-valve list. The page makes one; it lives as long as the page's frame.
class BarraCalcoli : public QObject {
    Q_OBJECT
public:
    BarraCalcoli(FinestraLavoro& finestra, PaginaCalcolo& pagina);

    sdBarEX* tlbCalcoli() const { return barra_; }
    QPushButton* btnDPBilComplessivi() const { return btnDPBilComplessivi_; }

    // The buttons' captions and pictures, the bar's title and the list button's text.
    void CambiaLingua();

    // A bar button: an edit open in the pipe grid is written first. 0 analysis (asked first), 1
    // "Calcola" (asked first; forgets imposed pipes), 2 "Ricalcola" (keeps them), 3 the pipe of the
    // current grid row, 4 the pump data; 1 and 2 need both networks analysed (662).
    void tlbCalcoli_BtnClick(int indice);
    // The calculation run on the window's trees, after they were reset.
    void BilanciaReti();
    // The pipe of the pipe grid's current row, chosen in the dialog and imposed on its segment.
    void ModificaDiametroTratto();
    // The balancing-valve list, the supply network shown first.
    void btnDPBilComplessivi_Click();

private:
    FinestraLavoro& f_;
    PaginaCalcolo& pagina_;
    sdBarEX* barra_ = nullptr;
    QPushButton* btnDPBilComplessivi_ = nullptr;
};
