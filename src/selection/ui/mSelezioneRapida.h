#pragma once

#include <QDialog>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

class cRTF;
class Database;
class QComboBox;
class QLabel;
class QRadioButton;
class QSqlQueryModel;
class sdBar;
namespace catalogo {
class Catalogo;
}
namespace grid {
class DataCombo;
class DataGrid;
} // namespace grid

// The quick selection: the inlet air temperature, motor poles and (first series) coil rows of the job's
// general data, the series, and the list of every catalogue model of that series rated one unit at a
// time, with its RTF report. The inputs are stored when the window calculates or closes, and a close
// with an input missing is refused with the input's message.
//
// The general-data page sets SerieParete, SerieSoffitto and PosInstallazione, calls SetProgetto with
// the project window, sets NomeProgetto and shows the window modally.
class mSelezioneRapida : public QDialog {
    Q_OBJECT
public:
    explicit mSelezioneRapida(QWidget* parent = nullptr);
    ~mSelezioneRapida() override;

    // The job database; opening it binds the inputs and the results grid.
    void setNomeProgetto(const QString& percorso);
    void setSerieParete(const QString& serie) { serieParete_ = serie; }
    void setSerieSoffitto(const QString& serie) { serieSoffitto_ = serie; }
    void setPosInstallazione(std::int16_t posizione) { posInstallazione_ = posizione; }
    // The project window: the report proposes its file under the window's title, the job's name, in
    // the job folder (the folder of NomeProgetto).
    void SetProgetto(QWidget* progetto) { progetto_ = progetto; }

    // The separator of the report's numbers; the desktop's regional setting unless a test fixes it.
    void setLocaleNumeri(const QLocale& locale) { localeNumeri_ = locale; }

    // The commands of the button bar: 0 close, 1 calculate, 2 report.
    void tlbOpzioni_BtnClick(qint16 indice);
    // The quick-selection report (button 2).
    void StampaSelezioneRapida();
    // Stores the inputs after checking them; false (after the input's message) when one is missing.
    bool SalvaDatiSelezione();

    qint64 IDRigaScelta() const { return idRigaScelta_; }

    // Controls, for the tests.
    sdBar* tlbOpzioni = nullptr;
    QLabel* lblDatiSelezione = nullptr;
    QRadioButton* optTarvo = nullptr;
    QRadioButton* optQuilmen = nullptr;
    QComboBox* cmbTempAriaIngresso = nullptr;
    grid::DataCombo* cmbPolMotore = nullptr;
    QComboBox* cmbRanghi = nullptr;
    QLabel* Label5 = nullptr;
    grid::DataGrid* SSDBGrid2 = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void primaAttivazione();
    void optTarvo_Click();
    void optQuilmen_Click();
    void cambioSerie();
    void ingressoCambiato();
    void svuotaRisultati();
    void CalcolaSelezioneRapida();
    void SSDBGrid2_Click(int riga);
    QString ChiediNomeFileRtf();
    void aggiornaRisultati();
    void abilitaStampa();
    std::int16_t fluido() const;

    QString nomeProgetto_;
    QString serieParete_;
    QString serieSoffitto_;
    std::int16_t posInstallazione_ = 0;
    QPointer<QWidget> progetto_;
    QLocale localeNumeri_ = QLocale::system();

    std::shared_ptr<Database> lavoro_;
    std::unique_ptr<catalogo::Catalogo> archivio_;
    std::unique_ptr<QSqlQueryModel> poli_;
    std::unique_ptr<QSqlQueryModel> risultati_;
    std::unique_ptr<cRTF> rtf_;
    bool mostrato_ = false;
    bool primaAttivazione_ = false;
    qint64 idRigaScelta_ = -1;
};
