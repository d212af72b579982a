#pragma once

#include "drawing/ui/DialogoDisegno.h"

#include <QPointer>
#include <QString>
#include <array>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the grid dialog calls back on the project window that opened it.
class ProgettoGriglia {
public:
    virtual ~ProgettoGriglia() = default;
    // "Definisci <": closes the dialog, lets the user pick the grid node on the plan and has the dialog
    // shown again; true when a point was picked.
    virtual bool AskGrigliaPoints() = 0;
    // OK: takes the dialog's values while the dialog still exists.
    virtual void SettaggioGrigliaChiuso() = 0;
};

// Edits the grid and snap settings of a project window, all in metres: the grid steps, one node the
// grid passes through and the snap steps. The caller calls SetProgetto, sets Unita, ValoreUnita and the
// six values, then Show; the dialog hands its results to the window itself, on OK, through
// SettaggioGrigliaChiuso, which reads the members.
class mPassiGrigliaESnap : public DialogoDisegno {
public:
    void SetProgetto(ProgettoGriglia* progetto) { progetto_ = progetto; }

    double PassoHGrid() const { return valori_[0]; }
    void setPassoHGrid(double v) { valori_[0] = v; }
    double PassoVGrid() const { return valori_[1]; }
    void setPassoVGrid(double v) { valori_[1] = v; }
    double PosXGrid() const { return valori_[2]; }
    void setPosXGrid(double v) { valori_[2] = v; }
    double PosYGrid() const { return valori_[3]; }
    void setPosYGrid(double v) { valori_[3] = v; }
    double PassoHSnap() const { return valori_[4]; }
    void setPassoHSnap(double v) { valori_[4] = v; }
    double PassoVSnap() const { return valori_[5]; }
    void setPassoVSnap(double v) { valori_[5] = v; }
    // The unit shown after every value ("m").
    void setUnita(const QString& unita) { unita_ = unita; }
    // Drawing units per metre of the window: kept, used for nothing.
    void setValoreUnita(double valore) { valoreUnita_ = valore; }
    // The drawing area in metres: OK refuses grid steps that would put more than a million nodes on it.
    // Without an area (0) the steps are not capped.
    void setAreaMetri(double larghezza, double altezza) {
        areaLarghezza_ = larghezza;
        areaAltezza_ = altezza;
    }
    double ValoreUnita() const { return valoreUnita_; }
    bool ChiusoConOK() const { return chiusoConOK_; }

    void cmdOK_Click();
    void cmdAnnulla_Click();
    void bntPick_Click();

    // The value boxes in the order of the values (grid steps, node x and y, snap steps) and the unit
    // labels beside them, while the window is shown, for the tests.
    std::array<QPointer<QLineEdit>, 6> caselle;
    std::array<QPointer<QLabel>, 6> etichetteUnita;
    QPointer<QGroupBox> frmPassoGriglia, frmPassoSnap;
    QPointer<QPushButton> bntPick, cmdOK, cmdAnnulla;

protected:
    void costruisci(QDialog& finestra) override;
    void Form_Load() override;

private:
    void allineaEtichette();
    // The caption of value i with its frame's title, as the user reads them: "Passo orizzontale (Passo
    // griglia)".
    QString nomeCampo(int i) const;

    QPointer<QGridLayout> grigliaLayout_, snapLayout_;
    ProgettoGriglia* progetto_ = nullptr;
    // PassoHGrid, PassoVGrid, PosXGrid, PosYGrid, PassoHSnap, PassoVSnap.
    std::array<double, 6> valori_{2.0, 2.0, 0.0, 0.0, 1.0, 1.0};
    QString unita_;
    double valoreUnita_ = 1.0;
    double areaLarghezza_ = 0, areaAltezza_ = 0;
    bool chiusoConOK_ = false;
};
