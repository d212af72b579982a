#pragma once

#include "reports/PlanPrintOptions.h"

#include <QDialog>
#include <QLocale>
#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class ReportHost;
class sdBar;

// "Menu stampe", the print dialog of a project window: the report families and the report run, the
// discount of the bill of quantities, the plan-print options, and the plan export.
//
// Calling protocol: SetProgetto with the window's report host, show the dialog modally, then read the
// plan-print options (opzioniDisegno, or the six properties): StampaDisegno is true only when the dialog
// was closed with its "Disegno" button. Every showing starts from the initial values.
class mStampe : public QDialog {
    Q_OBJECT
public:
    explicit mStampe(QWidget* parent = nullptr);
    ~mStampe() override;

    void SetProgetto(ReportHost* progetto) { progetto_ = progetto; }
    // The decimal separator of the report's numbers: the desktop's regional setting unless a test fixes it.
    void setLocaleNumeri(const QLocale& locale) { localeNumeri_ = locale; }

    // The plan-print options, read after the dialog has closed.
    bool StampaSfondo() const { return opzioni_.StampaSfondo; }
    bool StampaAdattato() const { return opzioni_.StampaAdattato; }
    bool StampaTutto() const { return opzioni_.StampaTutto; }
    double Scala() const { return opzioni_.Scala; }
    std::int16_t TipoPenna() const { return opzioni_.TipoPenna; }
    bool StampaDisegno() const { return opzioni_.StampaDisegno; }
    const PlanPrintOptions& opzioniDisegno() const { return opzioni_; }

    // ---- handlers, as the controls call them
    // The side bar: 0 exit, 1 reports, 2 print the plan, 3 save the plan as a picture or drawing.
    void tlbOpzioni_BtnClick(int indice);
    void optStampe_Click(int indice);
    void chkStampaSfondo_Click();
    void optAdattato_Click();
    void optScala_Click();
    void optTutto_Click();
    void optPorzione_Click();
    void optPennaNera_Click();
    void optPennaBianca_Click();
    void optColori_Click();
    // The report run of button 1; gives the path written, or the empty text.
    QString CreaRelazioneRtf();
    // The plan export of button 3: a file asked for, then the bitmap or DXF drawing written.
    void SalvaDisegno();

    // ---- controls, for the tests and the plan export
    sdBar* tlbOpzioni = nullptr;
    QLabel* lblDatiGenerali = nullptr;
    std::array<QCheckBox*, 3> optStampe{};
    QWidget* frmSconto = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TxtScontoA = nullptr;
    QLineEdit* TxtScontoB = nullptr;
    QLineEdit* TxtScontoC = nullptr;
    QLabel* Label5 = nullptr;
    QWidget* frmStampaDisegno = nullptr;
    QGroupBox* frmStampaTutto = nullptr;
    QRadioButton* optTutto = nullptr;
    QRadioButton* optPorzione = nullptr;
    QGroupBox* frmScala = nullptr;
    QRadioButton* optAdattato = nullptr;
    QRadioButton* optScala = nullptr;
    QLineEdit* txtScala = nullptr;
    QGroupBox* frmPenna = nullptr;
    QRadioButton* optPennaNera = nullptr;
    QRadioButton* optPennaBianca = nullptr;
    QRadioButton* optColori = nullptr;
    QCheckBox* chkStampaSfondo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();

    ReportHost* progetto_ = nullptr;
    QLocale localeNumeri_ = QLocale::system();
    PlanPrintOptions opzioni_;
};
