/*
 * Lets the report code work with a project window through the ReportHost interface alone, with no
 * knowledge of FinestraLavoro.
 */
#pragma once

#include "reports/ReportHost.h"

// A forward declaration is enough because the header merely holds a reference; the window's
// members are used in the source file.
class FinestraLavoro;

// The project window as the reports and the print dialog see it. The window makes one for each showing
// of the print dialog.
class OspiteRelazioni : public ReportHost {
public:
    explicit OspiteRelazioni(FinestraLavoro& finestra) : f_(finestra) {}

    QString Caption() const override;
    QString NomeDirLavoro() const override;
    QString NomeFileLavoro() const override;
    QString NomeDBGraficoMAIN() const override;
    QString NomeDBGraficoTERMO() const override;
    std::shared_ptr<Database> database() const override;
    bool ImpostaEvidenziaZona(bool attiva) override;
    std::int16_t GetOpzioneSfondo() const override;
    QString GetNomeFileSfondo() const override;
    int IndiceParete() const override;
    int IndiceSoffitto() const override;
    int IndiceTipoDiffusore() const override;
    QString IDBloccoTermostriscia() const override;
    QString IDBloccoVentorSoffitto() const override;
    QString IDBloccoVentorSoffittoTarvo() const override;
    QString IDBloccoVentorParete() const override;
    QString IDBloccoAttacco() const override;
    QString IDBloccoPilastro() const override;
    QString IDBloccoCentrale() const override;
    QString IDBloccoVentorUSP() const override;
    QImage VistaDisegno() const override;
    void ZonePrimaRiga() override;

private:
    // Not owned: the window must outlive this object. The reference is bound at construction and
    // cannot be moved to another window.
    FinestraLavoro& f_;
};
