#pragma once

#include "project/editor/comandi/ComandoPiano.h"

// The building outline (codes 1, first vertex, and 2, the next ones): each click commits the rubber
// side on layer LOCALE; the right click's popup closes the outline or abandons it.
class ComandoContorno : public ComandoPiano {
public:
    ComandoContorno(PlanEditor& editor, std::int16_t codice = 1) : ComandoPiano(editor, codice) {}

    void clickSinistro(const PuntoPiano& p) override;
    void clickDestro(const PuntoPiano& p) override;
    void movimento(const PuntoPiano& p) override;
    // As its popup's "Annulla disegno".
    void abbandona() override;
    // "mnChiudiLocale" and "mnAnnullaInsLocale".
    bool voce(const QString& nome) override;

    // Vertices clicked and the id the sides drawn share.
    std::int16_t numeroPunti() const { return numeroPunti_; }
    const QString& idLati() const { return id_; }

private:
    void chiudi();
    void annulla();
    // The command ends with the building marked drawn or not; the plan is shown again.
    void fine(bool disegnato);

    std::int16_t numeroPunti_ = 0;
    QString id_;
    // Sides committed (a click without a move draws none).
    std::int16_t lati_ = 0;
};
