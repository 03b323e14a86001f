// Kadrun: the sales manager's program. No arguments; everything it needs lies in the
// application folder and the settings.

#include "AppContext.h"
#include "AppFolder.h"
#include "ControlFactory.h"
#include "DatabasePassword.h"
#include "DatabaseUnlock.h"
#include "DesktopInteraction.h"
#include "FrmMain.h"
#include "LanguageFiles.h"
#include "ProgressWindow.h"
#include "QtTranslations.h"
#include "QuestionBox.h"
#include "RunProbes.h"
#include "SalesDatabase.h"
#include "SecretStore.h"
#include "SettingsStore.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QIcon>

#include <thread>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Kadrun"_s);
    // Outside a desktop session no icon theme is named; the common one still has the icons.
    QIcon::setFallbackThemeName(u"Adwaita"_s);

    AppContext ctx;
    DesktopInteraction interaction;
    ctx.interaction = &interaction;
    ctx.phrases.LoadDefaultPhrases();

    AppFolder folder;
    if (folder.prepare() == AppFolder::State::Unavailable) {
        QuestionBox(ctx).inform(folder.errorString().in(ctx.phrases));
        return 1;
    }

    // A second start ends here, before it shows or changes anything.
    SingleInstance instance(folder.path());
    if (!instance.tryLock())
        return 0;

    SettingsStore settings;
    settings.onWriteFailure(
        [&ctx](const PhraseText &message) { QuestionBox(ctx).inform(message.in(ctx.phrases)); });
    settings.write(RunningMarkerApplication, u"Param"_s, u"ok"_s, u"ok"_s);

    const PhraseFileStatus phrases = LanguageFiles(folder.path()).loadStartPhrases(ctx.phrases);
    QtTranslations::apply(ctx.phrases.newLabel(Labels::QtLanguage));
    // Join: the column names of Ventes and the order parser's label tables are built into
    // the parser; nothing to fill here until a parser needs it at start.

    PhraseText buttonError;
    std::unique_ptr<QWidget> probe(ControlFactory::createButton(nullptr, &buttonError));
    if (!probe) {
        QuestionBox(ctx).inform(buttonError.in(ctx.phrases));
        return 1;
    }
    probe.reset();

    // Opening derives the file's key from the password, which is slow: it runs while the
    // window is built, which does not touch the database before loadSales().
    // The password the seller chose is kept in the desktop keyring (with a new one pending
    // while it is being given to the file); else the setting's.
    SecretStore keyring;
    const QStringList passwords = DatabasePassword::passwords(
        DatabasePassword::candidates(keyring, settings, SalesDatabase::fileIn(folder.path())));
    SalesDatabase database(folder.path(), passwords.first());
    SalesDatabase::OpenOutcome opened;
    std::thread opening(
        [&database, &opened, &passwords] { opened = database.openWithFirstOf(passwords); });
    FrmMain window(ctx, settings, database, folder.path());
    // A base last opened by an older version gets the grid's index at its first open, which
    // takes seconds on a big base: an open that is still going after a second says so. The
    // usual open ends before and shows nothing.
    ProgressWindow waiting(ctx, nullptr, ApplicationTitle.trimmed());
    waiting.setDelay(1000);
    waiting.run([&](Progress &progress) {
        progress.setSentence(ctx.phrases.MessagePhrases[Messages::ProgressOpeningBase]);
        opening.join();
    });
    // None of them opens it: the seller is asked, until it opens or the question is
    // cancelled (the grid then tells why it is empty).
    DatabaseUnlock::askUntilOpen(ctx, database, keyring, opened);
    installRunProbes(window);
    // The window shows at once; the sales come in while it answers.
    window.loadSales(FrmMain::Fill::InBackground);
    window.show();
    if (!phrases)
        QuestionBox(ctx).inform(phrases.message.in(ctx.phrases));
    // A read-only folder, or a first start that could not seed it.
    if (!folder.errorString().isEmpty())
        QuestionBox(ctx).inform(folder.errorString().in(ctx.phrases));
    return app.exec();
}
