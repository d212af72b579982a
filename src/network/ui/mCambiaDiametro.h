#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

// The choice of a catalogue pipe for one segment ("Modifica DN"): the catalogue's pipes by inner
// diameter, opened on the segment's present pipe. The caller sets IDNuovoTubo (the present pipe, 0 for
// none), shows the dialog modally and reads ChiusoConOK, IDNuovoTubo and DNNuovoTubo after it closed.
class mCambiaDiametro : public QDialog {
public:
    // One pipe of the list: its catalogue id, nominal diameter and description in the current language.
    struct Tubo {
        std::int32_t idTubo = 0;
        QString dNom;
        QString descrizione;
    };
    // `tubi` in the list's order, ascending inner diameter.
    explicit mCambiaDiametro(std::vector<Tubo> tubi, QWidget* parent = nullptr);

    bool ChiusoConOK = false;
    std::int32_t IDNuovoTubo = 0;
    QString DNNuovoTubo;

    void Form_Load();
    // The first activation only: the present pipe becomes the current row and its DN is shown; without
    // one (or one the list lacks) the first row stays current and the label empty.
    void Form_Activate();
    // OK and a double click take the current row, even one the user did not move.
    void cmdOK_Click();
    void grdDatiTubi_DoppioClic();
    void cmdAnnulla_Click();

    QPointer<QTableWidget> grdDatiTubi;
    QPointer<QLabel> lblDiametroAttuale;
    QPointer<QPushButton> cmdOK, cmdAnnulla;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<Tubo> tubi_;
    bool primaAttivazione_ = true;
};
