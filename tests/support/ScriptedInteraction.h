#pragma once

#include "Interaction.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QFont>
#include <QTest>
#include <QUrl>

#include <deque>
#include <functional>

using namespace Qt::StringLiterals;

// Answers the program's waits from a script: each modal window is handed to the next
// queued answer, which clicks or sets what a person would, instead of a modal loop.
// A modal window with no queued answer fails the test.
class ScriptedInteraction : public Interaction
{
public:
    using ModalAnswer = std::function<int(QDialog &)>;

    std::deque<ModalAnswer> modalAnswers;
    std::deque<std::optional<QFont>> fontAnswers;
    std::deque<std::optional<QColor>> colourAnswers;
    std::deque<QString> fileAnswers;
    std::deque<std::optional<QString>> passwordAnswers;
    QStringList passwordPrompts; // the prompt of each password question, in order
    QList<QUrl> openedUrls;
    QList<QStringList> startedPrograms;     // program first, then its arguments
    QList<QStringList> startedEnvironments; // what each started program had added
    QStringList notifications;              // the desktop notifications, in order
    bool startSucceeds = true;
    QDateTime clock = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
    int quitCode = -1; // set when the program asked to end
    int modalCount = 0;

    void answerNext(ModalAnswer answer) { modalAnswers.push_back(std::move(answer)); }

    int runModal(QDialog &dialog) override
    {
        ++modalCount;
        if (modalAnswers.empty()) {
            // A window the test did not expect fails it.
            QTest::qFail(
                qPrintable(u"no answer queued for the modal window "_s + dialog.objectName()),
                __FILE__, __LINE__);
            dialog.reject();
            return QDialog::Rejected;
        }
        ModalAnswer answer = std::move(modalAnswers.front());
        modalAnswers.pop_front();
        dialog.show(); // windows lay themselves out on show, as under exec()
        const int result = answer(dialog);
        dialog.hide();
        return result;
    }
    std::optional<QFont> chooseFont(QWidget *, const QFont &) override { return pop(fontAnswers); }
    std::optional<QColor> chooseColour(QWidget *, const QColor &) override
    {
        return pop(colourAnswers);
    }
    QString chooseOpenFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return fileAnswers.empty() ? QString() : popFront(fileAnswers);
    }
    QString chooseSaveFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return fileAnswers.empty() ? QString() : popFront(fileAnswers);
    }
    std::optional<QString> askPassword(QWidget *, const QString &, const QString &prompt,
                                       const QString &) override
    {
        passwordPrompts.append(prompt);
        if (passwordAnswers.empty()) {
            // A password question the test did not expect fails it.
            QTest::qFail(qPrintable(u"no password queued for: "_s + prompt), __FILE__, __LINE__);
            return std::nullopt;
        }
        return popFront(passwordAnswers);
    }
    bool openUrl(const QUrl &url) override
    {
        openedUrls.append(url);
        return true;
    }
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QStringList &environment = {}) override
    {
        startedPrograms.append(QStringList{program} + arguments);
        startedEnvironments.append(environment);
        return startSucceeds;
    }
    void notify(const QString &text) override { notifications.append(text); }
    QDateTime now() const override { return clock; }
    void quit(int exitCode) override { quitCode = exitCode; }

private:
    template <class T> static std::optional<T> pop(std::deque<std::optional<T>> &queue)
    {
        if (queue.empty())
            return std::nullopt;
        return popFront(queue);
    }
    template <class T> static T popFront(std::deque<T> &queue)
    {
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};
