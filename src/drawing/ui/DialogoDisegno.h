#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QWidget;

// The life cycle the drawing dialogs share: the dialog is one long-lived object whose members keep
// their values between showings, while its window and controls are built afresh each time it is shown
// and destroyed when it closes. The caller sets the members, calls Show and reads the members back.
class DialogoDisegno {
public:
    virtual ~DialogoDisegno();

    // Builds the window, loads it from the members, shows it modally over `parent` and returns once it
    // has closed; the window is gone by then.
    void Show(QWidget* parent = nullptr);
    // Closes the window as Annulla does; nothing when it is not shown.
    void Unload();
    // The window while it is shown, otherwise null.
    QDialog* finestra() const { return finestra_; }

protected:
    // Makes the controls on the new window (captions by text number, translated afterwards) and gives it
    // its top layout, whose size the window keeps: the drawing dialogs are fixed dialogs.
    virtual void costruisci(QDialog& finestra) = 0;
    // Fills the controls from the members; runs once the controls exist, before the window shows.
    virtual void Form_Load() = 0;

    // The OK (text 6, the default button) and Annulla (text 532) buttons at the right of a row; each
    // click runs its handler as a command.
    static QHBoxLayout* pulsantiOKAnnulla(QDialog& finestra, QPointer<QPushButton>& ok,
                                          QPointer<QPushButton>& annulla, std::function<void()> suOK,
                                          std::function<void()> suAnnulla);
    // The options "0°" and "90°" in row `riga` of the grid from column `colonna`; choosing one sets
    // `rotazione` to what it stores.
    static void opzioniRotazione(QWidget* genitore, QGridLayout* griglia, int riga, int colonna,
                                 QPointer<QRadioButton>& zero, QPointer<QRadioButton>& novanta,
                                 double& rotazione);
    // At loading: the option the rotation selects, and the rotation made what that option stores.
    static void selezionaRotazione(double& rotazione, QRadioButton* zero, QRadioButton* novanta);

private:
    QPointer<QDialog> finestra_;
};
