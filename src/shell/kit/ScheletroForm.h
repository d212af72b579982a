#pragma once

class QLabel;
class QVBoxLayout;
class QWidget;
class sdBar;

// The layout the data forms share: the option bar down the left side, and beside it a body column
// that opens with the heading band. The form fills the column with its own rows.
struct ScheletroForm {
    sdBar* barra = nullptr;
    QWidget* corpo = nullptr;
    QVBoxLayout* colonna = nullptr;
    QLabel* intestazione = nullptr;
};

// Sets the forms' 8.25 pt Arial on `form` and builds the bar (`larghezzaBarra` pixels wide) and the
// body, whose right margin is `margineDestro` pixels; the heading shows text `testoIntestazione`.
ScheletroForm costruisciScheletroForm(QWidget* form, int larghezzaBarra, int margineDestro,
                                      int testoIntestazione);
