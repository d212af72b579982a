#pragma once

#include "shell/OspiteProgetti.h"

#include <QString>

// A host of job windows that keeps the status bar's text and does nothing else.
class OspiteStato : public OspiteProgetti {
public:
    void MostraComandiProgetto(bool) override {}
    void MostraPulsantiZoom(bool) override {}
    void ApriRecente(int) override {}
    void mnNuovo_Click() override {}
    void ApriLavoro2() override {}
    void aggiungiFinestraProgetto(QMdiSubWindow*) override {}
    void ScriviStato(const QString& testo) override { stato = testo; }
    void AggiornaMenuRecenti() override {}
    void TraduciFinestra() override {}
    QWidget* finestraOspite() override { return nullptr; }
    QString stato;
};
