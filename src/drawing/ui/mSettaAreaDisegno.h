#pragma once

#include "drawing/AreaDisegno.h"
#include "drawing/ui/DialogoDisegno.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The drawing area and background dialog: the job's drawing units (m, dm, cm, mm), the two sides of the
// area and its background (none, a raster picture stretched over the area, or a vector drawing whose
// extents become the area). It changes nothing in the job: the caller sets the members, shows it and
// takes the members back when ChiusoConOK is true. A member the user does not touch comes back as given.
class mSettaAreaDisegno : public DialogoDisegno {
public:
    // Drawing units per metre: 1, 10, 100 or 1000 for m, dm, cm, mm.
    double Unita() const { return unita_; }
    void setUnita(double v) { unita_ = v; }
    // The sides of the area in drawing units.
    double AreaDisegnoX() const { return areaX_; }
    void setAreaDisegnoX(double v) { areaX_ = v; }
    double AreaDisegnoY() const { return areaY_; }
    void setAreaDisegnoY(double v) { areaY_ = v; }
    // The origin of the area: 0 for no background or a raster picture chosen here, the lower-left corner
    // of a vector drawing's extents chosen here.
    double StartAreaX() const { return startX_; }
    void setStartAreaX(double v) { startX_ = v; }
    double StartAreaY() const { return startY_; }
    void setStartAreaY(double v) { startY_ = v; }
    // 1 no background, 2 raster picture, 3 vector drawing.
    std::int16_t OpzioneSfondo() const { return opzione_; }
    void setOpzioneSfondo(std::int16_t v) { opzione_ = v; }
    const QString& NomeFileSfondo() const { return nomeFile_; }
    void setNomeFileSfondo(const QString& v) { nomeFile_ = v; }
    bool ChiusoConOK() const { return chiusoConOK_; }

    // The open-file dialogs of a background; the chosen path goes into NomeFileSfondo, a cancel returns
    // to no background.
    void ApriFileRaster();
    void ApriFileVector();

    // ---- handlers, as the controls call them
    void cmbUnita_Click(int indice);
    void optAreaLibera_Click();
    void optRaster_Click();
    void optVett_Click();
    void cmdOK_Click();
    void cmdAnnulla_Click();

    // ---- controls while the window is shown, for the tests
    QPointer<QGroupBox> Frame1;
    QPointer<QRadioButton> optAreaLibera, optRaster, optVett;
    QPointer<QComboBox> cmbUnita;
    QPointer<QLineEdit> txtLatoX, txtLatoY;
    QPointer<QLabel> Label1, Label3;
    QPointer<QPushButton> cmdOK, cmdAnnulla;

protected:
    void costruisci(QDialog& finestra) override;
    void Form_Load() override;

private:
    // Selects an option as a click does (its handler runs).
    void seleziona(QRadioButton* opzione);
    void tornaANessunoSfondo();
    void apriFile(bool vettoriale);
    void leggiEstensioni();

    double unita_ = 1;
    double areaX_ = 0;
    double areaY_ = 0;
    double startX_ = 0;
    double startY_ = 0;
    std::int16_t opzione_ = 1;
    QString nomeFile_;
    // The extents of the vector drawing chosen in this dialog, checked again at OK in the unit then chosen.
    std::optional<AreaDisegno::Estensioni> estensioni_;
    bool chiusoConOK_ = false;
    bool caricamento_ = false;
};
