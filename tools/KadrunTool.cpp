/*
 * Implements a command-line companion that works on the sales database in the application folder.
 * run reads the command and its options, then hands off to parse, importFiles, exportCsv, check or
 * printList. Every command except parse opens the database through openDatabase, which uses the
 * standard-input password that run reads with readStdinPassword before any command starts. parse
 * and import write one compact JSON line per file or message to standard output. Each error goes
 * to standard error through fail, and run returns the status that fail gives back.
 */
#include "KadrunTool.h"

#include "AppFolder.h"
#include "CsvWriter.h"
#include "DatabasePassword.h"
#include "ListPrintCommand.h"
#include "LocalMailbox.h"
#include "MailSettings.h"
#include "NotificationText.h"
#include "OrderImport.h"
#include "OrderMailParser.h"
#include "PhraseTable.h"
#include "SalesDatabase.h"
#include "SecretStore.h"
#include "SenderCheck.h"
#include "SettingsStore.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// No notification comes near this; a bigger file is refused before it fills the memory.
constexpr qint64 MaxNotificationBytes = 64 * 1024 * 1024;

// Printed on standard output for a bare --help or -h. When the command is missing or unknown, it
// is appended after the error on standard error.
const QString GeneralHelp =
    u"Usage : kadrun-tool COMMANDE [OPTIONS] [ARGUMENTS]\n"
    "Compagnon en ligne de commande de Kadrun, sur le dossier de l'application\n"
    "(KADRUN_HOME s'il est d\u00E9fini, sinon le dossier de donn\u00E9es de l'utilisateur).\n"
    "\n"
    "Commandes :\n"
    "  parse FICHIER...       reconna\u00EEt les notifications de commande Ruroded\n"
    "  import --type NOM [--accept-unverified] [--inbox] [--mbox FICHIER]\n"
    "         [--maildir DOSSIER] [FICHIER...]\n"
    "                         enregistre les ventes des notifications de commande\n"
    "  export-csv [FICHIER]   exporte toutes les ventes en CSV\n"
    "  check                  v\u00E9rifie la base de ventes\n"
    "  print-list --pdf FICHIER [--month 1..12|all] [--year AAAA]\n"
    "             [--channel all|shop|other] [--sort TRI:1..7]\n"
    "                         \u00E9crit la liste des ventes en PDF, comme l'imprime Kadrun\n"
    "\n"
    "Option de toutes les commandes qui ouvrent la base :\n"
    "  --password-stdin       lit le mot de passe de la base sur l'entr\u00E9e standard\n"
    "                         (sinon : celui du trousseau de cl\u00E9s, puis celui des\n"
    "                         r\u00E9glages)\n"
    "\n"
    "kadrun-tool COMMANDE --help d\u00E9crit une commande.\n"_s;

const QString ParseHelp =
    u"Usage : kadrun-tool parse FICHIER...\n"
    "Passe le texte de chaque fichier, dans l'ordre donn\u00E9, au reconnaisseur des\n"
    "notifications de commande, comme le fait Kadrun pour chaque message : la monnaie\n"
    "d'une notification reste connue pour les suivantes. Le texte est lu en UTF-8, ou en\n"
    "Windows-1252 s'il n'est pas de l'UTF-8 valide ; ses fins de ligne deviennent CR LF.\n"
    "\n"
    "Pour chaque fichier, une ligne JSON :\n"
    "  {\"file\": NOM, \"recognised\": true|false, \"layout\": \"VF\"|\"US\", \"values\": [40 "
    "textes]}\n"
    "layout est la disposition essay\u00E9e en dernier ; values, les 40 champs tels qu'ils\n"
    "sont gard\u00E9s (blanc final compris), le dernier \u00E9tant la monnaie de la vente.\n"_s;

const QString ImportHelp =
    u"Usage : kadrun-tool import --type NOM [--on-duplicate skip|update]\n"
    "                          [--accept-unverified]\n"
    "                          [--inbox] [--mbox FICHIER] [--maildir DOSSIER] [FICHIER...]\n"
    "Lit chaque fichier comme parse (fichier texte ou e-mail .eml, dans l'ordre donn\u00E9,\n"
    "la monnaie d'une notification restant connue pour les suivantes), puis chaque message\n"
    "des bo\u00EEtes aux lettres nomm\u00E9es, dans l'ordre d'arriv\u00E9e, et enregistre\n"
    "chaque notification reconnue dans la base de ventes comme le fait le bouton\n"
    "\u00AB Valider \u00BB de la fen\u00EAtre de traitement, sans rien modifier : noms en\n"
    "majuscule initiale, produit cr\u00E9\u00E9 s'il est nouveau, vente marqu\u00E9e Ruroded!.\n"
    "Chaque vente est enregistr\u00E9e enti\u00E8rement ou pas du tout.\n"
    "\n"
    "Options :\n"
    "  --type NOM            type de produit des ventes, cr\u00E9\u00E9 s'il n'existe pas\n"
    "                        (sans tenir compte des majuscules ni des blancs autour)\n"
    "  --on-duplicate skip   une vente d\u00E9j\u00E0 enregistr\u00E9e (m\u00EAme e-mail, date,\n"
    "                        heure et produit) est laiss\u00E9e telle quelle (par d\u00E9faut)\n"
    "  --on-duplicate update elle est mise \u00E0 jour avec la notification, jamais avec\n"
    "                        une notification que la boutique n'a pas sign\u00E9e\n"
    "  --accept-unverified   enregistre aussi les notifications que la boutique n'a pas\n"
    "                        sign\u00E9es (refus\u00E9es sinon quand le domaine de la\n"
    "                        boutique est r\u00E9gl\u00E9)\n"
    "  --mbox FICHIER        lit une bo\u00EEte aux lettres au format mbox\n"
    "  --maildir DOSSIER     lit une bo\u00EEte aux lettres au format Maildir\n"
    "                        (ces deux options peuvent \u00EAtre r\u00E9p\u00E9t\u00E9es)\n"
    "  --inbox               lit la bo\u00EEte de r\u00E9ception des param\u00E8tres de "
    "messagerie\n"
    "                        (le mot de passe IMAP est celui du trousseau)\n"
    "\n"
    "Pour chaque fichier ou message lu, une ligne JSON (un message est nomm\u00E9\n"
    "BO\u00CETE#N, N comptant ses messages \u00E0 partir de 1) :\n"
    "  {\"file\": NOM, \"recognised\": true|false,\n"
    "   \"action\": \"created\"|\"updated\"|\"skipped\"|\"refused\", \"sale\": NUM\u00C9RO|null,\n"
    "   \"verified\": true|false|null, \"reason\": RAISON|null, \"from\": ADRESSE|null}\n"
    "verified : la signature DKIM de la boutique (param\u00E8tre \u00AB Domaine de la boutique "
    "\u00BB\n"
    "           de la messagerie) est v\u00E9rifi\u00E9e (true) ou ne l'est pas (false) ; null "
    "quand aucun\n"
    "           domaine n'est r\u00E9gl\u00E9 ou que le fichier n'est pas une notification ;\n"
    "reason : pourquoi, quand verified n'est pas null : signed, no-headers (texte sans\n"
    "         en-t\u00EAtes), several-from (plusieurs en-t\u00EAtes From), no-signature,\n"
    "         other-domain (sign\u00E9e par un autre domaine seulement), signature-broken\n"
    "         (message modifi\u00E9 apr\u00E8s sa signature), partly-signed (exp\u00E9diteur, "
    "objet ou\n"
    "         fin du texte non sign\u00E9s), key-not-published (cl\u00E9 absente du DNS ou du\n"
    "         fichier de cl\u00E9s), key-lookup-failed (serveur de noms en \u00E9chec ou muet) ;\n"
    "from : l'adresse de l'exp\u00E9diteur (celle que couvre la signature), null pour un\n"
    "       texte sans en-t\u00EAtes.\n"
    "skipped : doublon laiss\u00E9 tel quel, ou fichier qui n'est pas une notification\n"
    "          (un message illisible ou trop volumineux l'est aussi, \"message\" dit pourquoi) ;\n"
    "refused : une valeur obligatoire manque, \"message\" dit laquelle, ou la notification\n"
    "          n'est pas v\u00E9rifi\u00E9e (sans --accept-unverified).\n"
    "\n"
    "Statut de sortie : 0 quand chaque fichier a \u00E9t\u00E9 lu (m\u00EAme avec des refus),\n"
    "1 pour un fichier ou une bo\u00EEte illisible ou une erreur de la base (l'import\n"
    "s'arr\u00EAte alors),\n"
    "3 quand la cl\u00E9 de signature d'une notification n'a pas pu \u00EAtre obtenue (sans\n"
    "--accept-unverified) : elle n'est pas enregistr\u00E9e et reste non lue dans la bo\u00EEte,\n"
    "une prochaine lecture la reprendra,\n"
    "2 pour une erreur d'utilisation.\n"_s;

const QString ExportHelp =
    u"Usage : kadrun-tool export-csv [--excel-fr] [FICHIER]\n"
    "Exporte toutes les ventes, une ligne chacune, par num\u00E9ro croissant, avec le nom du\n"
    "produit et du type de produit \u00E0 la place de leur num\u00E9ro. CSV (RFC 4180) en UTF-8,\n"
    "avec une premi\u00E8re ligne des noms de colonnes. Sans FICHIER, sur la sortie standard ;\n"
    "un FICHIER existant n'est remplac\u00E9 qu'une fois l'export complet.\n"
    "\n"
    "Options :\n"
    "  --excel-fr   points-virgules et marque d'ordre des octets, pour les tableurs\n"
    "               en fran\u00E7ais\n"_s;

const QString CheckHelp =
    u"Usage : kadrun-tool check\n"
    "Ouvre la base de ventes avec le mot de passe de Kadrun, v\u00E9rifie son "
    "int\u00E9grit\u00E9\n"
    "et compte ses ventes, produits et types de produit. Le statut de sortie n'est nul\n"
    "que si tout va bien.\n"_s;

const QString PrintListHelp =
    u"Usage : kadrun-tool print-list --pdf FICHIER [--month 1..12|all] [--year AAAA]\n"
    "                              [--channel all|shop|other] [--sort TRI:1..7]\n"
    "\u00C9crit la liste des ventes d'un mois ou d'une ann\u00E9e dans un fichier PDF, avec la\n"
    "mise en page de l'impression de Kadrun : A4 paysage, ventes group\u00E9es par type de\n"
    "produit puis par la colonne du tri, chaque vente sur une ligne.\n"
    "\n"
    "Options :\n"
    "  --pdf FICHIER     le fichier PDF \u00E0 \u00E9crire (obligatoire)\n"
    "  --month N|all     le mois, de 1 \u00E0 12, ou all pour toute l'ann\u00E9e (par "
    "d\u00E9faut)\n"
    "  --year AAAA       l'ann\u00E9e du titre et du mois (par d\u00E9faut l'ann\u00E9e en cours) "
    ";\n"
    "                    avec --month all, toutes les ventes sont list\u00E9es, comme dans Kadrun\n"
    "  --channel all     toutes les ventes (par d\u00E9faut) ; shop : les ventes Ruroded! ;\n"
    "                    other : les autres ventes\n"
    "  --sort TRI:N      le tri qui choisit la colonne du second groupement, de TRI:1 \u00E0\n"
    "                    TRI:7 comme dans le menu Les tris (par d\u00E9faut TRI:6, le produit)\n"
    "\n"
    "Sans vente dans la s\u00E9lection, aucun fichier n'est \u00E9crit (statut 0).\n"
    "Statut de sortie : 0 quand le PDF est \u00E9crit, 1 pour une base ou un fichier\n"
    "inaccessible, 2 pour une erreur d'utilisation.\n"_s;

// Checked on the first argument for the general help, and on each later option for the command's
// own help.
bool isHelp(const QString &argument)
{
    return argument == u"--help" || argument == u"-h";
}

// A number stored as text (DesignationProduit, TypeProduit) replaced by the name it stands
// for; kept as it is when it names nothing.
// The name of the product or type whose number is stored, or the stored text when it
// names none.
std::string_view nameFor(std::string_view stored, const QHash<qint64, QByteArray> &names)
{
    // The stored text is trimmed before it is read as a whole number, so " 12 " looks up 12, while
    // "12a" or "Logiciel" come back untouched. On a match, the returned view points into the
    // hash's QByteArray, so the hash must stay alive and unchanged while the view is in use.
    bool isNumber = false;
    const qint64 number =
        QByteArrayView(stored.data(), qsizetype(stored.size())).trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return stored;
    const auto found = names.constFind(number);
    return found == names.cend() ? stored
                                 : std::string_view(found->constData(), std::size_t(found->size()));
}

} // namespace

// The tool speaks the program's built-in French.
KadrunTool::KadrunTool()
{
    // Phrases are loaded before anything can be said. Both streams are opened on the C stdout and
    // stderr without QFile's own buffer, so each write is handed on at once.
    m_phrases.LoadDefaultPhrases();
    m_out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void KadrunTool::print(const QString &text)
{
    m_out.write(text.toUtf8());
}

// A line for each message, out at once: a script that follows a long run sees each as it
// is done, and what was saved before a failure.
void KadrunTool::writeLine(const QJsonObject &line)
{
    m_out.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    m_out.flush();
}

int KadrunTool::fail(const QString &message, int status)
{
    // Each message gets the tool's prefix and one line end. Returning the status lets callers
    // write return fail(...); calls that omit the status take the declaration's default.
    m_err.write(u"kadrun-tool : %1\n"_s.arg(message).toUtf8());
    return status;
}

int KadrunTool::run(const QStringList &arguments)
{
    // No command at all is a usage error, explained with the general help.
    if (arguments.isEmpty())
        return fail(say(PhraseText::message(Messages::ToolNoCommand)) + u'\n' + GeneralHelp,
                    UsageError);
    const QString &command = arguments.first();
    if (isHelp(command)) {
        print(GeneralHelp);
        return Success;
    }

    // The help text doubles as the list of known commands: a command that picks none of them
    // leaves help empty and is refused below.
    const QString help = command == u"parse"        ? ParseHelp
                         : command == u"import"     ? ImportHelp
                         : command == u"export-csv" ? ExportHelp
                         : command == u"check"      ? CheckHelp
                         : command == u"print-list" ? PrintListHelp
                                                    : QString();
    if (help.isEmpty())
        return fail(say(PhraseText::message(Messages::ToolUnknownCommand, {command})) + u'\n' +
                        GeneralHelp,
                    UsageError);

    // Options first; "--" ends them, for a file name that starts with a dash. An option's
    // value follows it ("--type Logiciel") or is joined by "=" ("--type=Logiciel").
    QStringList operands;
    // Set only by --excel-fr on export-csv; every other command refuses that flag as unknown.
    bool frenchExcel = false;
    std::optional<QString> typeName;
    // Duplicates are skipped unless --on-duplicate says update.
    QString onDuplicate = u"skip"_s;
    bool acceptUnverified = false;
    QList<MailboxSource> mailboxes;
    // Filled in by the print-list options; anything not given keeps the value the Options type
    // starts with.
    ListPrintCommand::Options listOptions;
    bool optionsEnded = false;
    const QStringList rest = arguments.mid(1);
    // Options and operands may be mixed in any order. An argument that does not start with a dash,
    // a lone "-", or anything after "--" is an operand.
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &argument = rest[i];
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            operands << argument;
            continue;
        }
        // For "--type=Logiciel", equals is 6, option is "--type", and value() returns "Logiciel"
        // without touching i. For "--type Logiciel", value() advances i so the name is not taken
        // again as an operand; the next argument is taken even when it begins with a dash. At the
        // end of the list, value() returns nullopt.
        const qsizetype equals = argument.indexOf(u'=');
        const QString option = equals < 0 ? argument : argument.left(equals);
        const auto value = [&]() -> std::optional<QString> {
            if (equals >= 0)
                return argument.mid(equals + 1);
            if (i + 1 < rest.size())
                return rest[++i];
            return std::nullopt;
        };
        // Flags without values are compared with the whole argument, so "--inbox=x" or
        // "--excel-fr=1" matches none of them and ends as an unknown option.
        if (argument == u"--") {
            optionsEnded = true;
        } else if (isHelp(argument)) {
            // Help wins over anything still unread, but the options before it have already been
            // checked, so an earlier bad value stops the run first.
            print(help);
            return Success;
        } else if (argument == u"--password-stdin" && command != u"parse") {
            // Accepted by every command but parse, the one that opens no database; for parse it
            // falls through to the unknown-option error.
            m_passwordFromStdin = true;
        } else if (argument == u"--excel-fr" && command == u"export-csv") {
            frenchExcel = true;
        } else if (option == u"--type" && command == u"import") {
            // A repeated --type keeps the last name. An empty name passes here and is refused
            // after the loop.
            typeName = value();
            if (!typeName)
                return fail(PhraseText::message(Messages::ToolTypeNeedsName), UsageError);
        } else if (option == u"--on-duplicate" && command == u"import") {
            const std::optional<QString> choice = value();
            // Only the exact words skip and update are accepted, and the last one given wins.
            if (!choice || (*choice != u"skip" && *choice != u"update"))
                return fail(PhraseText::message(Messages::ToolOnDuplicateValues), UsageError);
            onDuplicate = *choice;
        } else if ((option == u"--mbox" || option == u"--maildir") && command == u"import") {
            const std::optional<QString> path = value();
            if (!path || path->isEmpty())
                return fail(PhraseText::message(Messages::ToolNeedsMailbox, {option}), UsageError);
            // Each --mbox or --maildir adds a source, and the sources are read later in the order
            // given. An empty path is refused.
            mailboxes.append({*path, option == u"--mbox" ? MailboxSource::Kind::Mbox
                                                         : MailboxSource::Kind::Maildir});
        } else if (argument == u"--accept-unverified" && command == u"import") {
            acceptUnverified = true;
        } else if (argument == u"--inbox" && command == u"import") {
            // The inbox carries no path, since openMailbox takes everything from the mail
            // settings. Giving --inbox twice reads the inbox twice.
            mailboxes.append({QString(), MailboxSource::Kind::Inbox});
        } else if (command == u"print-list" &&
                   (option == u"--pdf" || option == u"--month" || option == u"--year" ||
                    option == u"--channel" || option == u"--sort")) {
            // Each print-list option needs a non-empty value. The setters check it and give back
            // an empty PhraseText when it is accepted.
            const std::optional<QString> given = value();
            if (!given || given->isEmpty())
                return fail(say(PhraseText::message(Messages::ToolNeedsValue, {option})) + u'\n' +
                                PrintListHelp,
                            UsageError);
            // Starts empty, and --pdf never sets it, so a PDF path is never refused here.
            PhraseText wrong;
            if (option == u"--pdf")
                listOptions.pdf = *given;
            else if (option == u"--month")
                wrong = ListPrintCommand::setMonth(listOptions, *given);
            else if (option == u"--year")
                wrong = ListPrintCommand::setYear(listOptions, *given);
            else if (option == u"--channel")
                wrong = ListPrintCommand::setChannel(listOptions, *given);
            else
                wrong = ListPrintCommand::setSort(listOptions, *given);
            if (!wrong.isEmpty())
                return fail(wrong, UsageError);
        } else {
            // Reached by any unknown option, and by an option that belongs to a different command,
            // such as --type with export-csv.
            return fail(PhraseText::message(Messages::ToolUnknownOption, {command, argument}),
                        UsageError);
        }
    }

    // The password is read only after every option has been accepted and before the command
    // starts, so an option error leaves standard input unread.
    if (m_passwordFromStdin) {
        if (const QString wrong = readStdinPassword(); !wrong.isEmpty())
            return fail(wrong, UsageError);
    }
    if (command == u"parse") {
        if (operands.isEmpty())
            return fail(say(PhraseText::message(Messages::ToolParseNeedsFile)) + u'\n' + ParseHelp,
                        UsageError);
        return parse(operands);
    }
    if (command == u"import") {
        // The name must hold more than blanks, but it is handed on as given, untrimmed.
        if (!typeName || typeName->trimmed().isEmpty())
            return fail(say(PhraseText::message(Messages::ToolImportNeedsType)) + u'\n' +
                            ImportHelp,
                        UsageError);
        // Files and mailboxes can both be given; at least one of them is needed.
        if (operands.isEmpty() && mailboxes.isEmpty())
            return fail(say(PhraseText::message(Messages::ToolImportNeedsSource)) + u'\n' +
                            ImportHelp,
                        UsageError);
        return importFiles(*typeName, onDuplicate == u"update", acceptUnverified, operands,
                           mailboxes);
    }
    if (command == u"export-csv") {
        if (operands.size() > 1)
            return fail(PhraseText::message(Messages::ToolExportOneFile), UsageError);
        // value(0) gives an empty string when no file was named, and exportCsv takes that as
        // standard output.
        return exportCsv(operands.value(0), frenchExcel);
    }
    if (command == u"print-list") {
        if (!operands.isEmpty())
            return fail(PhraseText::message(Messages::ToolPrintListNoArgument), UsageError);
        if (listOptions.pdf.isEmpty())
            return fail(say(PhraseText::message(Messages::ToolPrintListNeedsPdf)) + u'\n' +
                            PrintListHelp,
                        UsageError);
        return printList(listOptions);
    }
    // Every other command has returned by now, so what remains is check, which takes no operand.
    if (operands.size() > 0)
        return fail(PhraseText::message(Messages::ToolCheckNoArgument), UsageError);
    return check();
}

// Fills bytes with the whole file and returns true. Otherwise it reports the reason through fail
// and returns false, so the caller only has to count the failure.
bool KadrunTool::readNotification(const QString &name, QByteArray &bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(PhraseText::message(Messages::ToolCannotRead, {name, file.errorString()}));
        return false;
    }
    // The size known at opening is checked first. The message gives the bound in mebibytes: 64 for
    // 64 * 1024 * 1024 bytes.
    if (file.size() > MaxNotificationBytes) {
        fail(PhraseText::message(Messages::ToolFileTooLarge,
                                 {name, MaxNotificationBytes / (1024 * 1024)}));
        return false;
    }
    // Read to its end, a pipe's too, in steps of the size it has: a buffer of the largest
    // size for every file would cost more than reading it. One byte over the bound tells a
    // file too large (or grown since its size was read).
    bytes.clear();
    // For example, a 10 000-byte file reads in steps of 10 001, so one read takes it all and the
    // next returns nothing. A file whose size reads below 4096 uses steps of 4096. Each read asks
    // for no more than what is left before Max + 1, so the loop stops at most one byte past the
    // bound.
    const qint64 step = qBound<qint64>(4096, file.size() + 1, MaxNotificationBytes + 1);
    while (bytes.size() <= MaxNotificationBytes) {
        const QByteArray chunk = file.read(qMin(step, MaxNotificationBytes + 1 - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    // A read error is treated as an unreadable file. So is a byte past the bound, which happens
    // when a file grew after its size was taken or when a pipe is too long.
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxNotificationBytes) {
        fail(PhraseText::message(Messages::ToolCannotRead, {name, file.errorString()}));
        return false;
    }
    return true;
}

// One parser for the whole run, as in the program: the sale's currency carries over.
int KadrunTool::parse(const QStringList &files)
{
    // The parser is given values and labels. After each recognition the loop reads values to
    // report the slots.
    OrderSlots values;
    OrderSlots labels;
    OrderMailParser parser(values, labels);
    int status = Success;
    for (const QString &name : files) {
        QByteArray bytes;
        if (!readNotification(name, bytes)) {
            // An unreadable file marks the run as failed and gets no JSON line, but the following
            // files are still parsed.
            status = Failure;
            continue;
        }

        // notificationText turns the raw bytes into the text the recognizer expects. The layout
        // reported is the parser's current one after the attempt.
        const bool recognised = parser.RecognizeOrderMail(notificationText(bytes, name));
        QJsonArray slotValues;
        // Every slot goes out as it is kept, recognised or not, so an unrecognised file still
        // shows what the slots hold.
        for (const QString &value : values)
            slotValues.append(value);
        const QJsonObject line{{u"file"_s, name},
                               {u"recognised"_s, recognised},
                               {u"layout"_s, parser.currentLayout().code()},
                               {u"values"_s, slotValues}};
        writeLine(line);
    }
    return status;
}

// Each recognised notification is saved as the review window's "Valider" saves it
// unedited, during a mailbox reading; the options are the tool's answers to the import.
int KadrunTool::importFiles(const QString &typeName, bool updateDuplicates, bool acceptUnverified,
                            const QStringList &files, const QList<MailboxSource> &mailboxes)
{
    SalesDatabase database(SalesDatabase::fileIn(AppFolder::location()), QString(),
                           SalesDatabase::Missing::Fail);
    // The database is opened before anything is read. A refusal ends the import with no JSON line.
    if (const QString refused = openDatabase(database); !refused.isEmpty())
        return fail(refused);
    // One transaction per sale, forced to the disk at the end of the run rather than at
    // every sale: a run cut short keeps whole sales, and running it again skips them.
    if (const DbStatus bulk = database.setBulkWrites(true); !bulk)
        return fail(bulk.message.text(m_phrases));

    // The shop's signature is checked on every recognised notification.
    const std::shared_ptr<const DkimVerifier> verifier =
        MailSettings::load(SettingsStore()).senderVerifier();
    // One importer reads and saves every file and message of the run, and checks each with one
    // verifier built from the mail settings.
    OrderImport import(database, m_phrases, verifier);

    int status = Success;
    bool deferred = false; // a key that could not be fetched: a later run takes the message
    // One line for one message; false when the database refused and the run must stop.
    const auto importMail = [&](const IncomingMail &mail) {
        // The candidate says whether the mail is an order, who sent it and what the signature
        // check found. A mail that could not be read carries its reason in unreadable.
        const OrderCandidate candidate = import.read(mail);
        const NotificationSender &sender = candidate.sender;
        // verified and reason stay null unless the mail is an order and a verdict other than
        // Unknown was reached. from is null whenever no sender address was found.
        const bool checked = candidate.isOrder() && sender.verdict != SenderVerdict::Unknown;
        QJsonObject line{
            {u"file"_s, mail.name},
            {u"recognised"_s, candidate.isOrder()},
            {u"action"_s, u"skipped"_s},
            {u"sale"_s, QJsonValue::Null},
            {u"verified"_s, checked ? QJsonValue(sender.verdict == SenderVerdict::Verified)
                                    : QJsonValue(QJsonValue::Null)},
            {u"reason"_s,
             checked ? QJsonValue(reasonCode(sender.reason)) : QJsonValue(QJsonValue::Null)},
            {u"from"_s, sender.from.isEmpty() ? QJsonValue(QJsonValue::Null) : sender.from}};
        if (!candidate.unreadable.isEmpty())
            line[u"message"_s] = say(candidate.unreadable);
        // The key-lookup case is tested before the general unverified one. Both refuse the sale,
        // but only this one sets deferred, so the exit status can ask for a later run.
        if (candidate.isOrder() && sender.verdict == SenderVerdict::Unverified &&
            sender.reason == VerdictReason::KeyLookupFailed && !acceptUnverified) {
            deferred = true;
            line[u"action"_s] = u"refused"_s;
            line[u"message"_s] = say(PhraseText::message(Messages::ToolKeyLookupDeferred));
        } else if (candidate.isOrder() && sender.verdict == SenderVerdict::Unverified &&
                   !acceptUnverified) {
            line[u"action"_s] = u"refused"_s;
            // The refusal names the shop's domain, then adds the phrase for the verdict's reason.
            line[u"message"_s] = QString(
                say(PhraseText::message(Messages::ToolUnsignedRefused, {verifier->shopDomain()})) +
                u' ' + m_phrases.MessagePhrases[reasonMessage(sender.reason)]);
        } else if (candidate.isOrder()) {
            // Duplicates are settled by the command-line choice alone: the callback ignores the
            // text it receives and gives the same decision every time.
            const SaveResult saved = import.save(candidate, candidate.order->draft(typeName), true,
                                                 [updateDuplicates](const QString &) {
                                                     return updateDuplicates
                                                                ? ImportDecision::UpdateStored
                                                                : ImportDecision::Skip;
                                                 });
            switch (saved.outcome) {
            case SaveResult::Outcome::Created:
            case SaveResult::Outcome::Updated:
                line[u"action"_s] =
                    saved.outcome == SaveResult::Outcome::Created ? u"created"_s : u"updated"_s;
                line[u"sale"_s] = saved.saleNumber;
                break;
            case SaveResult::Outcome::Skipped:
                // When update was chosen, a skip that comes with a message is reported as an
                // unsigned notification that did not update the stored sale.
                if (updateDuplicates && !saved.message.isEmpty())
                    line[u"message"_s] = say(PhraseText::message(Messages::ToolUnsignedNotUpdated));
                break;
            case SaveResult::Outcome::Stay:
                // Without a field to fix, the database refused: the next sales would fail too.
                if (saved.focus == SaveResult::NoFocus) {
                    fail(PhraseText::message(Messages::ToolNotSaved, {mail.name, saved.message}));
                    return false;
                }
                // A refusal tied to a field stops only this sale; its message goes into the line
                // and the run goes on.
                line[u"action"_s] = u"refused"_s;
                line[u"message"_s] = saved.message;
                break;
            }
        }
        // Every mail that does not stop the run gets exactly one line, written and flushed before
        // the next mail is read.
        writeLine(line);
        return true;
    };
    // Files are imported before any mailbox, each in the order given. A file that cannot be read
    // counts as a failure and is passed over without a JSON line.
    for (const QString &name : files) {
        IncomingMail mail;
        mail.name = name;
        if (!readNotification(name, mail.bytes)) {
            status = Failure;
            continue;
        }
        // Only a name ending in .eml, in any case, is read as a whole e-mail with headers; any
        // other file keeps the mail's default form.
        if (name.endsWith(u".eml"_s, Qt::CaseInsensitive))
            mail.form = IncomingMail::Form::Message;
        // A database refusal stops the whole run at once with Failure.
        if (!importMail(mail))
            return Failure;
    }
    // A mailbox is read one message at a time, as the program reads an inbox.
    for (const MailboxSource &source : mailboxes) {
        // A null client takes the failure path below without a second message from here.
        const std::unique_ptr<MailClient> mailbox = openMailbox(source);
        MailStatus opened =
            mailbox ? mailbox->signOn() : MailStatus::failure(MailStatus::Code::NotSignedOn, {});
        // Messages are fetched only after a successful sign-on. Either failure passes over this
        // mailbox, marks the run failed and moves on to the next source.
        if (opened)
            opened = mailbox->fetch();
        if (!opened) {
            if (mailbox)
                fail(opened.message);
            status = Failure;
            continue;
        }
        // Each message is named by the client. The status from rawMessage travels with the mail,
        // so a message that could not be read still gets its line.
        for (qsizetype i = 0; i < mailbox->messageCount(); ++i) {
            IncomingMail mail;
            mail.name = mailbox->messageName(i);
            mail.form = IncomingMail::Form::Message;
            mail.status = mailbox->rawMessage(i, mail.bytes);
            if (!importMail(mail))
                return Failure;
        }
        mailbox->signOff();
    }
    // Turning bulk writes off is where the run's sales are forced to disk. An error here fails the
    // run even after every line was written.
    if (const DbStatus written = database.setBulkWrites(false); !written)
        return fail(written.message.defaultText());
    // For example, all files read and one key lookup deferred gives KeyLookupDeferred. If one file
    // was also unreadable, the result is Failure, which takes precedence.
    return status == Success && deferred ? KeyLookupDeferred : status;
}

// Local mailboxes need only their path. The inbox case falls out of the switch and is built from
// the saved mail settings.
std::unique_ptr<MailClient> KadrunTool::openMailbox(const MailboxSource &source)
{
    switch (source.kind) {
    case MailboxSource::Kind::Mbox:
        return std::make_unique<LocalMailbox>(source.path, LocalMailbox::Format::Mbox);
    case MailboxSource::Kind::Maildir:
        return std::make_unique<LocalMailbox>(source.path, LocalMailbox::Format::Maildir);
    case MailboxSource::Kind::Inbox:
        break;
    }
    // A script cannot be asked: the password is the one the mail settings kept.
    const MailSettings settings = MailSettings::load(SettingsStore());
    QString password;
    // Only an IMAP inbox needs a password, and it must already be in the secret store; any other
    // kind of inbox is built with an empty one.
    if (settings.inbox == MailSettings::Inbox::Imap) {
        const std::optional<QString> kept =
            SecretStore().read(MailSettings::passwordKey(settings.imap));
        // With no stored password, the error names the IMAP user and host, and the null return
        // makes the caller pass over this mailbox.
        if (!kept) {
            fail(PhraseText::message(Messages::ToolNoImapPassword,
                                     {settings.imap.user, settings.imap.host}));
            return nullptr;
        }
        password = *kept;
    }
    return settings.inboxClient(password);
}

// Reads the database password from the first line of standard input and keeps it in
// m_stdinPassword. The returned text is empty on success and holds the error otherwise.
QString KadrunTool::readStdinPassword()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return say(PhraseText::message(Messages::ToolStdinUnreadable));
    // The first line only, of a bounded length: what follows it is not read.
    // At most the line and its end ("\r\n"): a longer one is cut, by readLine, at the size
    // asked less one.
    QByteArray bytes = input.readLine(MaxPasswordBytes + 3);
    // With M for MaxPasswordBytes: M bytes then CR LF give M + 2 bytes ending in a newline, so the
    // line is whole and M bytes remain after chopping. M + 2 bytes with no newline mean the line
    // went on, and it is refused as cut.
    const bool cut = !bytes.endsWith('\n') && bytes.size() == MaxPasswordBytes + 2;
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    // A line of M + 1 bytes is still too long here, whether a newline follows it or the input ends
    // without one.
    if (cut || bytes.size() > MaxPasswordBytes)
        return say(PhraseText::message(Messages::ToolStdinTooLong));
    // An empty first line, or no input at all, leaves no password to try.
    if (bytes.isEmpty())
        return say(PhraseText::message(Messages::ToolStdinEmpty));
    // Only CR and LF are removed, so any other blanks around the password stay part of it.
    m_stdinPassword = QString::fromUtf8(bytes);
    return {};
}

// Every command opens the base here, with the password the program uses: the one given on
// standard input, else the keyring's (kept, then pending a change), else the setting's.
QString KadrunTool::openDatabase(SalesDatabase &database)
{
    // tried names each source whose password is offered, so a refusal can list them.
    QStringList tried;
    QStringList passwords;
    if (m_passwordFromStdin) {
        // With --password-stdin, that password is the only one offered; the keyring and the
        // settings are not consulted.
        passwords << m_stdinPassword;
        tried << say(PhraseText::message(Messages::ToolTriedStdin));
    } else {
        SecretStore keyring(SecretStore::DefaultService, KeyringTimeoutMs);
        const QList<DatabasePassword::Candidate> candidates =
            DatabasePassword::candidates(keyring, SettingsStore(), database.filePath());
        // Otherwise the candidates come from the keyring, under a time limit, and from the
        // settings. Each candidate adds its source to the list of what was tried.
        passwords = DatabasePassword::passwords(candidates);
        for (const DatabasePassword::Candidate &candidate : candidates) {
            switch (candidate.source) {
            case DatabasePassword::Source::Keyring:
                tried << say(PhraseText::message(Messages::ToolTriedKeyring));
                break;
            case DatabasePassword::Source::Pending:
                tried << say(PhraseText::message(Messages::ToolTriedPending));
                break;
            case DatabasePassword::Source::Setting:
                tried << say(PhraseText::message(Messages::ToolTriedSetting));
                break;
            }
        }
        // When secrets are kept only in memory, the no-keyring note is added to the list.
        if (SecretStore::keptInMemory())
            tried << say(PhraseText::message(Messages::ToolNoKeyring));
    }
    // A script can wait for the program's own change of the whole base (OPEN, NEW), which
    // holds the file longer than a sale does.
    database.setBusyTimeout(BusyTimeoutMs);
    // The passwords are handed over together, and success returns an empty text. A failure other
    // than a wrong password is reported with the database's own message.
    const SalesDatabase::OpenOutcome opened = database.openWithFirstOf(passwords);
    if (opened.status)
        return {};
    if (!opened.wrongPassword)
        return opened.status.message.text(m_phrases);
    // Only a wrong password lists the sources tried. The wording differs when the single password
    // came from standard input.
    return say(PhraseText::message(m_passwordFromStdin ? Messages::ToolPasswordsTried
                                                       : Messages::ToolPasswordsTriedGive,
                                   {opened.status.message.text(m_phrases), tried.join(u", "_s)}));
}

// Writes every sale as CSV to the named file, or to standard output when target is empty, with
// product and type numbers replaced by their names.
int KadrunTool::exportCsv(const QString &target, bool frenchExcel)
{
    SalesDatabase database(SalesDatabase::fileIn(AppFolder::location()), QString(),
                           SalesDatabase::Missing::Fail);
    if (const QString refused = openDatabase(database); !refused.isEmpty())
        return fail(refused);
    const auto products = database.catalogue().products();
    if (!products)
        return fail(products.status.message.defaultText());
    const auto types = database.catalogue().types();
    if (!types)
        return fail(types.status.message.defaultText());
    // Names are stored as UTF-8 bytes because the rows are written as bytes. These hashes outlive
    // the read below, and the views from nameFor point into them.
    QHash<qint64, QByteArray> productNames;
    for (const Product &product : products.value)
        productNames.insert(product.number, product.name.toUtf8());
    QHash<qint64, QByteArray> typeNames;
    for (const ProductType &type : types.value)
        typeNames.insert(type.number, type.name.toUtf8());

    // A file is written beside the old one and renamed over it only when complete.
    QSaveFile file(target);
    // The QSaveFile exists in both cases, but it is opened and committed only when a file was
    // named.
    QIODevice &device = target.isEmpty() ? static_cast<QIODevice &>(m_out) : file;
    if (!target.isEmpty() && !file.open(QIODevice::WriteOnly))
        return fail(PhraseText::message(Messages::ToolCannotWrite, {target, file.errorString()}));

    CsvWriter csv(device,
                  frenchExcel ? CsvWriter::Dialect::FrenchExcel : CsvWriter::Dialect::Standard);
    QStringList header;
    // The header row goes through QString. Because it is written first, with --excel-fr the
    // byte-order mark comes before it.
    for (const char *name : Sale::columnNames())
        header << QString::fromLatin1(name);
    bool written = csv.writeRow(header);
    // The engine's UTF-8 goes to the file as it is: no QString per field on the way.
    std::array<std::string_view, Sale::ColumnCount> fields;
    const DbStatus read = database.sales().readAllSalesUtf8([&](const SqlStatement &row) {
        for (int c = 0; c < Sale::ColumnCount; ++c)
            fields[std::size_t(c)] = row.utf8(c);
        // The product and type columns hold numbers as text; a number with no matching entry is
        // exported as stored.
        fields[Sale::DesignationProduit] = nameFor(fields[Sale::DesignationProduit], productNames);
        fields[Sale::TypeProduit] = nameFor(fields[Sale::TypeProduit], typeNames);
        // The write is called before written is read, so every row is still handed to the writer
        // after an earlier failure.
        written = csv.writeUtf8Row(fields.data(), qsizetype(fields.size())) && written;
    });
    // A read error ends the export before finish. A named file is then never committed, and the
    // old one stays as it was.
    if (!read)
        return fail(read.message.text(m_phrases));
    // finish writes the last partial block, so the writer's destructor later finds an empty
    // buffer.
    written = csv.finish() && written;
    const QString where =
        target.isEmpty() ? say(PhraseText::message(Messages::ToolStandardOutput)) : target;
    // The device's error text explains a refused write, whether the device is the file or standard
    // output.
    if (!written)
        return fail(PhraseText::message(Messages::ToolCannotWrite, {where, device.errorString()}));
    // Only here does the new file replace an existing one; before this point, any failure leaves
    // the old file in place.
    if (!target.isEmpty() && !file.commit())
        return fail(PhraseText::message(Messages::ToolCannotWrite, {target, file.errorString()}));
    return Success;
}

// Opens the database, runs its integrity check and counts sales, products and types, stopping at
// the first error. Only when all of these pass does it print the summary and return Success.
int KadrunTool::check()
{
    SalesDatabase database(SalesDatabase::fileIn(AppFolder::location()), QString(),
                           SalesDatabase::Missing::Fail);
    if (const QString refused = openDatabase(database); !refused.isEmpty())
        return fail(refused);
    if (const DbStatus intact = database.files().checkIntegrity(); !intact)
        return fail(intact.message.defaultText());
    qint64 sales = 0;
    // Sales are counted by reading each one through the callback, which throws the sale away.
    if (const DbStatus read = database.sales().readAllSales([&sales](Sale &&) { ++sales; }); !read)
        return fail(read.message.text(m_phrases));
    const auto products = database.catalogue().products();
    if (!products)
        return fail(products.status.message.defaultText());
    const auto types = database.catalogue().types();
    if (!types)
        return fail(types.status.message.defaultText());

    print(u"Base de ventes : %1\nInt\u00E9grit\u00E9 : correcte\nVentes : %2\nProduits : %3\n"
          "Types de produit : %4\n"_s.arg(database.filePath())
              .arg(sales)
              .arg(products.value.size())
              .arg(types.value.size()));
    return Success;
}

// Opens the database and lets ListPrintCommand write the PDF; pages receives how many pages were
// produced.
int KadrunTool::printList(const ListPrintCommand::Options &options)
{
    int pages = 0;
    SalesDatabase database(SalesDatabase::fileIn(AppFolder::location()), QString(),
                           SalesDatabase::Missing::Fail);
    if (const QString refused = openDatabase(database); !refused.isEmpty())
        return fail(refused);
    const PhraseText error = ListPrintCommand::run(options, database, &pages);
    if (!error.isEmpty())
        return fail(error);
    // No page means no sale was selected and no file was written. This is reported on standard
    // error but is still a success, so it does not go through fail.
    if (pages == 0) {
        m_err.write(u"kadrun-tool : %1\n"_s.arg(say(PhraseText::message(Messages::ToolNoSaleNoPdf)))
                        .toUtf8());
        return Success;
    }
    print(u"%1 : %2 page(s)\n"_s.arg(options.pdf).arg(pages));
    return Success;
}
