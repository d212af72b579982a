/*
 * Checks that TraduciForm replaces the texts of a form's controls according to the text numbers
 * attached to them, and that MostraGuida opens the help file of the current language. The language
 * is an offset in the global settings, which LanguageScope sets and later restores. TestForm
 * supplies numbered controls together with ones that must keep their texts. Message boxes and
 * opened addresses go to a scripted user interface, so the help tests can inspect them without a
 * desktop.
 */
#include "core/Impostazioni.h"
#include "core/modLingua.h"
#include "shell/kit/TraduciForm.h"
#include "support/ScriptedUserInterface.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace modLingua;

namespace {

// Copies the whole settings object before changing the offset and puts all of it back on
// destruction. Tests can therefore alter other settings too, such as the help path, as long as the
// scope is alive.
class LanguageScope {
public:
    explicit LanguageScope(std::int16_t offset) : previous_(modGenerale::impostazioni()) {
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = offset;
    }
    ~LanguageScope() { modGenerale::impostazioniModificabili() = previous_; }

private:
    Impostazioni previous_;
};

// A small window with one control of each kind that carries a text number.
struct TestForm {
    // Declared first because the controls below take its address as their parent while the members
    // are initialised in order. It also owns them, so the raw pointers need no delete.
    QDialog form;
    QLabel* language = new QLabel("design", &form);
    QPushButton* keep = new QPushButton("Fixed", &form);
    QPushButton* ok = new QPushButton("design", &form);
    QToolButton* picture = new QToolButton(&form);
    QGroupBox* frame = new QGroupBox("design", &form);
    QCheckBox* autoOpen = new QCheckBox("design", &form);
    QRadioButton* option = new QRadioButton("design", &form);
    QLabel* unknown = new QLabel("kept", &form);
    QMenuBar* bar = new QMenuBar(&form);
    QMenu* fileMenu = bar->addMenu("design");
    QAction* exitItem = fileMenu->addAction("design");
    QToolBar* toolbar = new QToolBar(&form);
    QAction* exitButton = toolbar->addAction("exit");
    QAction* plainButton = toolbar->addAction("plain");
    QTabWidget* tabs = new QTabWidget(&form);

    TestForm() {
        impostaNumeroTesto(language, 539);
        // Number 0 marks a control whose text is not to be translated.
        impostaNumeroTesto(keep, 0);
        impostaNumeroTesto(ok, 6);
        // Carries the same number as the OK button, yet its text must stay: a tool button shows a
        // picture.
        impostaNumeroTesto(picture, 6);
        picture->setText("pic");
        impostaNumeroTesto(frame, 695);
        impostaNumeroTesto(autoOpen, 538);
        impostaNumeroTesto(option, 696);
        impostaNumeroTesto(unknown, 19);
        impostaNumeroTesto(fileMenu, 183);
        impostaNumeroTesto(exitItem, 184);
        exitButton->setToolTip("tip");
        plainButton->setToolTip("plain tip");
        impostaDescrizione(exitButton, "684");
        impostaDescrizione(plainButton, "");
        // Tabs 0 and 4 have usable numbers; 0, an empty tag and a non-numeric tag between them
        // must leave the tab's text alone.
        const char* tags[] = {"695", "0", "", "abc", "696"};
        for (const char* tag : tags) {
            const int index = tabs->addTab(new QWidget, QString("tab ") + tag);
            impostaTagScheda(tabs->tabBar(), index, tag);
        }
    }
};

} // namespace

TEST(TraduciForm, SetsEveryNumberedControlInTheCurrentLanguage) {
    TestForm t;
    // The same form goes through all the languages in turn, so a text must be replaceable again
    // after an earlier translation, and the untouched ones must survive repeated passes.
    for (std::int16_t offset : modLingua::OffsetLingue) {
        SCOPED_TRACE(offset);
        LanguageScope language(offset);
        TraduciForm(&t.form);
        EXPECT_EQ(t.language->text(), Testo(539));
        EXPECT_EQ(t.ok->text(), Testo(6));
        EXPECT_EQ(t.frame->title(), Testo(695));
        EXPECT_EQ(t.autoOpen->text(), Testo(538));
        EXPECT_EQ(t.option->text(), Testo(696));
        EXPECT_EQ(t.fileMenu->title(), Testo(183));
        EXPECT_EQ(t.exitItem->text(), Testo(184));
        EXPECT_EQ(t.exitButton->toolTip(), Testo(684));
        EXPECT_EQ(t.tabs->tabText(0), Testo(695));
        EXPECT_EQ(t.tabs->tabText(4), Testo(696));
        // Controls without a number, with a number the table lacks, or graphical buttons keep their texts.
        EXPECT_EQ(t.keep->text(), "Fixed");
        EXPECT_EQ(t.picture->text(), "pic");
        EXPECT_EQ(t.unknown->text(), "kept");
        EXPECT_EQ(t.plainButton->toolTip(), "plain tip");
        EXPECT_EQ(t.tabs->tabText(1), "tab 0");
        EXPECT_EQ(t.tabs->tabText(2), "tab ");
        EXPECT_EQ(t.tabs->tabText(3), "tab abc");
    }
}

TEST(TraduciForm, ItalianThenEnglishCaptions) {
    TestForm t;
    {
        LanguageScope italian(0);
        TraduciForm(&t.form);
        EXPECT_EQ(t.language->text(), "Lingua:");
        EXPECT_EQ(t.fileMenu->title(), "&File");
        EXPECT_EQ(t.exitButton->toolTip(), "Esce dal programma");
        EXPECT_EQ(t.ok->text(), "OK");
    }
    {
        LanguageScope english(1000);
        TraduciForm(&t.form);
        EXPECT_EQ(t.language->text(), "Language:");
        EXPECT_EQ(t.fileMenu->title(), "&File");
        // The text follows the number, 184, not the variable's name.
        EXPECT_EQ(t.exitItem->text(), "&New...");
        EXPECT_EQ(t.exitButton->toolTip(), "Exits the program");
        EXPECT_EQ(t.tabs->tabText(0), "General");
        EXPECT_EQ(t.keep->text(), "Fixed");
    }
    {
        LanguageScope french(2000);
        TraduciForm(&t.form);
        EXPECT_EQ(t.language->text(), "Langue:");
    }
}

TEST(MostraGuida, OpensTheLanguageHelpFileOrSaysItIsMissing) {
    QTemporaryDir dir;
    LanguageScope language(4000);
    // Overrides the help folder in the global settings; the LanguageScope above puts the old one
    // back. Offset 4000 is expected to lead to HelpGB.html.
    modGenerale::impostazioniModificabili().PercorsoGuida = dir.path() + "/";
    {
        ScriptedUiScope ui;
        ui->answer(MsgBox::Ok);
        MostraGuida("Sommario");
        ASSERT_EQ(ui->boxes().size(), 1u);
        // With no file in the folder yet, the user must be told the full path that was looked for,
        // and nothing may be opened.
        EXPECT_TRUE(ui->boxes()[0].text.contains(dir.path() + "/HelpGB.html"));
        EXPECT_TRUE(ui->openedUrls().empty());
    }
    QFile file(dir.path() + "/HelpGB.html");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
    file.close();
    {
        ScriptedUiScope ui;
        MostraGuida("Maschera Opzioni");
        ASSERT_EQ(ui->openedUrls().size(), 1u);
        EXPECT_EQ(ui->openedUrls()[0].toLocalFile(), dir.path() + "/HelpGB.html");
        EXPECT_TRUE(ui->boxes().empty());
    }
    {
        // No browser installed: the desktop opens nothing, and the user learns which file it was.
        ScriptedUiScope ui;
        ui->refuseUrls();
        ui->answer(MsgBox::Ok);
        MostraGuida("Sommario");
        ASSERT_EQ(ui->boxes().size(), 1u);
        EXPECT_TRUE(ui->boxes()[0].text.startsWith(modLingua::Testo(881)));
        EXPECT_TRUE(ui->boxes()[0].text.contains(dir.path() + "/HelpGB.html"));
    }
}

TEST(TraduciForm, LanguageFromTheSettingsFileAndTheInstalledHelp) {
    // Starts from offset 0, so the English texts below can come only from the file that LeggiIni
    // reads. It also undoes everything that call changes in the settings.
    LanguageScope restore(0);
    const QString path = modGenerale::percorsoFileImpostazioni();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[OPZIONI]\nLINGUA=1000\n");
    }
    ScriptedUiScope ui;
    modGenerale::LeggiIni();
    // Removed as soon as it has been read, so that later tests do not pick up this language.
    QFile::remove(path);
    TestForm t;
    TraduciForm(&t.form);
    EXPECT_EQ(t.ok->text(), "OK");
    EXPECT_EQ(t.autoOpen->text(), "Open exported documents automatically");
    EXPECT_EQ(t.fileMenu->title(), "&File");
    EXPECT_EQ(t.tabs->tabText(4), "Paths");
    // The help folder of the default settings holds the built help pages.
    MostraGuida("Sommario");
    ASSERT_EQ(ui->openedUrls().size(), 1u);
    EXPECT_TRUE(ui->openedUrls()[0].toLocalFile().endsWith("/help/HelpGB.html"));
    EXPECT_TRUE(ui->boxes().empty());
}
