#pragma once

#include "project/editor/comandi/ComandoPiano.h"

// The building outline (first vertex, code 1, and the next ones, code 2): each click commits the
// rubber side on layer LOCALE; the right click's popup closes the outline or abandons it.
class ComandoContorno : public ComandoPiano {
public:
    explicit ComandoContorno(PlanEditor& editor) : ComandoPiano(editor) {}

    std::int16_t StatoComando() const override;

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
    enum class Stato { PrimoVertice, Vertici };

    void chiudi();
    void annulla();
    // The command ends with the building marked drawn or not; the plan is shown again.
    void termina(bool disegnato);

    std::int16_t numeroPunti_ = 0;
    QString id_;
    // Sides committed (a click without a move draws none).
    std::int16_t lati_ = 0;
    Stato stato_ = Stato::PrimoVertice;
};
