#pragma once

#include "drawing/ui/DialogoDisegno.h"

#include <QPointer>
#include <QString>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// What the two dialogs that edit a text of the plan's dressing share: the text, its height in metres
// shown "0.0" beside the unit of measure, its rotation (0.1 or 90 once the dialog has loaded), whether
// the dialog was closed with OK, and the controls of the height and the rotation.
class DialogoTesto : public DialogoDisegno {
public:
    const QString& Testo() const { return testo_; }
    // Height in metres.
    double Dimensione() const { return dimensione_; }
    void setDimensione(double metri) { dimensione_ = metri; }
    // 0.1 or 90 once the dialog has loaded.
    double Rotation() const { return rotation_; }
    void setRotation(double gradi) { rotation_ = gradi; }
    void setUnitaDiMisura(const QString& unita) { unitaDiMisura_ = unita; }
    bool ChiusoConOK() const { return chiusoConOK_; }

    // Controls of the window while it is shown, for the tests.
    QPointer<QLineEdit> txtDimensione;
    QPointer<QLabel> lblUM;
    QPointer<QRadioButton> optZero, optNovanta;

protected:
    // The height (caption text `testoAltezza`, box at most `larghezzaAltezza` pixels wide, the unit
    // after it) in row `riga` of the grid, the rotation options (caption `testoRotazione`) in the next.
    void righeAltezzaERotazione(QWidget* genitore, QGridLayout* griglia, int riga, int testoAltezza,
                                int testoRotazione, int larghezzaAltezza);
    // At loading: the unit, the height and the rotation's option.
    void caricaAltezzaERotazione();
    // The typed height, or nothing when the box is empty or the height is not above 0 (a word reads
    // as 0): such a text could not be seen on the plan.
    std::optional<double> altezzaScritta() const;
    // True when the typed text fits a drawing record's text field; otherwise the user is told how much
    // fits and how much was typed, and the dialog stays open with the text.
    static bool testoEntra(const QString& testo);

    QString testo_;
    double dimensione_ = 0;
    double rotation_ = 0.1;
    QString unitaDiMisura_;
    bool chiusoConOK_ = false;
};
