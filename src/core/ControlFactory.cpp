#include "ControlFactory.h"
#include "KadrunPaths.h"
#include "PhraseTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QMetaObject>
#include <QPluginLoader>
#include <QPointer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

const QString ButtonIdentifier = u"Korrin.Tavimo"_s;
const QString PluginFileName = u"libtavimo.so"_s;

// The folder that holds the button's plugin: the one named by KADRUN_PLUGIN_DIR when set;
// otherwise the build tree's when the program runs from there, else the installed one
// beside the program's own folder.
QString pluginFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("KADRUN_PLUGIN_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString buildPlugins = QString::fromUtf8(KADRUN_BUILD_PLUGINDIR);
    const QString buildTree = QFileInfo(buildPlugins).absolutePath();
    if (QDir::cleanPath(programFolder).startsWith(QDir::cleanPath(buildTree) + u'/'))
        return buildPlugins;
    return QDir::cleanPath(programFolder + u"/../"_s + QString::fromUtf8(KADRUN_INSTALL_PLUGINDIR));
}

// The plugin's object that makes buttons, or nullptr with the reason in *error.
QObject *buttonFactory(PhraseText *error)
{
    const QString path = QDir(pluginFolder()).filePath(PluginFileName);
    const auto fail = [&](const PhraseText &why) -> QObject * {
        if (error)
            *error = PhraseText::message(Messages::ButtonControlNotLoaded,
                                         {ButtonIdentifier, QDir::toNativeSeparators(path), why});
        return nullptr;
    };
    if (!QFileInfo::exists(path))
        return fail(PhraseText::message(Messages::ButtonFileMissing));
    QPluginLoader loader(path);
    // The identifier is read from the file without running any of its code.
    if (loader.metaData().value(u"IID"_s).toString() != ButtonIdentifier)
        return fail(loader.metaData().isEmpty()
                        ? loader.errorString()
                        : PhraseText::message(Messages::ButtonControlUnexpected));
    QObject *factory = loader.instance();
    if (!factory)
        return fail(loader.errorString());
    return factory;
}

// Runs a handler on each Click of a button, reached by the signal's name.
class ClickReceiver : public QObject
{
    Q_OBJECT
public:
    ClickReceiver(std::function<void()> handler, QObject *parent)
        : QObject(parent), m_handler(std::move(handler))
    {
    }

public slots:
    void onClick() { m_handler(); }

private:
    std::function<void()> m_handler;
};

} // namespace

QWidget *ControlFactory::createButton(QWidget *parent, PhraseText *error)
{
    QObject *factory = buttonFactory(error);
    if (!factory)
        return nullptr;
    QWidget *button = nullptr;
    const bool made =
        QMetaObject::invokeMethod(factory, "create", Qt::DirectConnection,
                                  Q_RETURN_ARG(QWidget *, button), Q_ARG(QWidget *, parent));
    if (!made || !button) {
        if (error)
            *error = PhraseText::message(Messages::ButtonControlNoButton, {ButtonIdentifier});
        return nullptr;
    }
    return button;
}

void ControlFactory::setCaption(QWidget *button, const QString &caption)
{
    if (button)
        button->setProperty("Caption", caption);
}

void ControlFactory::setButtonEnabled(QWidget *button, bool enabled)
{
    if (button)
        button->setProperty("Enabled", enabled);
}

void ControlFactory::onClick(QWidget *button, QObject *context, std::function<void()> handler)
{
    if (!button || !context)
        return;
    auto *receiver = new ClickReceiver(std::move(handler), context);
    QObject::connect(button, SIGNAL(Click()), receiver, SLOT(onClick()));
}

#include "ControlFactory.moc"
