/*
 * Registers the four help commands in the command table, each as a lambda that captures main by
 * reference, so main must outlive any run of them.
 */
#include "HelpCommands.h"

#include "AppContext.h"
#include "CommandKeys.h"
#include "CommandServices.h"
#include "CommandTable.h"
#include "FrmAP.h"
#include "Interaction.h"
#include "QuestionBox.h"
#include "SettingsStore.h"

#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

using namespace Qt::StringLiterals;
using namespace CommandKeys;

namespace {

void contactAuthor(CommandServices &main)
{
    // The stored contact link keeps its own query; the application title is added to it as the
    // subject item, and the interaction layer opens the result.
    QUrl link(main.settings().get(Settings::AuthorContact));
    QUrlQuery query(link);
    query.addQueryItem(u"subject"_s, ApplicationTitle);
    link.setQuery(query);
    main.context().interaction->openUrl(link);
}

} // namespace

void HelpCommands::declare(CommandTable &table, CommandServices &main)
{
    // Showing the help pane (the dispatcher does it for every command) is the whole action.
    table.add(HelpTopics, [](CommandItem &) {});
    table.add(Exit, [&main](CommandItem &) { QuestionBox(main.context()).AskQuit(); });
    table.add(Author, [&main](CommandItem &) { contactAuthor(main); });
    table.add(About,
              [&main](CommandItem &) { FrmAP::showAbout(main.context(), &main.parentWindow()); });
}
