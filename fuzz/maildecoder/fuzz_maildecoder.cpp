// Any bytes given to the e-mail decoder, as a dropped message and as dropped text: no crash,
// no hang, no bad read; a decoded body has only CR LF line breaks, a failure says why, and a
// caption taken by the subject rule holds no line break and no outer blank. Built with
// libFuzzer it is a fuzz target; built with KADRUN_FUZZ_REPLAY it replays the files and
// folders named on its command line (the seed corpus) without clang.
#include "DroppedMail.h"
#include "MailDecoder.h"
#include "NotificationReading.h"

#include <QByteArray>
#include <QMimeData>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "mail decoder fuzz: %s\n", what);
        std::abort();
    }
}

bool onlyCrlfBreaks(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            return false;
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            return false;
    }
    return true;
}

void checkCaption(const QString &text)
{
    const std::optional<QString> caption = subjectCaption(text);
    if (!caption)
        return;
    require(!caption->contains(u'\r') && !caption->contains(u'\n'), "caption keeps a line break");
    require(!caption->startsWith(u' '), "caption starts with a blank");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const DecodedMail mail = decodeMail(bytes);
    if (mail.ok) {
        require(mail.error.isEmpty(), "a decoded mail with an error");
        require(onlyCrlfBreaks(mail.body), "a body line not ended by CR LF");
    } else {
        require(mail.error.french().startsWith(u"Le message n'a pas pu"),
                "a failure without its message");
        require(mail.body.isEmpty(), "a failure with a body");
    }

    // A dragged message is read as the import reads it, forged headers and all.
    QMimeData message;
    message.setData(u"message/rfc822"_s, bytes);
    const DkimVerifier verifier({u"boutique.example"_s, u"/nonexistent"_s, 1});
    const std::shared_ptr<const DkimVerifier> shared(&verifier, [](const DkimVerifier *) {});
    const OrderCandidate dropped = NotificationReading(shared).read(readDroppedMail(message).mail);
    const DecodedMail asMessage = decodeMail(bytes, true);
    require(dropped.unreadable.isEmpty() == asMessage.ok && dropped.text == asMessage.body,
            "drop and decoder disagree");
    require(!dropped.isOrder() || dropped.sender.verdict == SenderVerdict::Unverified,
            "a notification verified without a key");

    QMimeData text;
    text.setText(QString::fromUtf8(bytes));
    const OrderCandidate plain = NotificationReading().read(readDroppedMail(text).mail);
    require(onlyCrlfBreaks(plain.text), "dropped text not ended by CR LF");
    checkCaption(plain.text);
    checkCaption(QString::fromLatin1(bytes));
    return 0;
}

#ifdef KADRUN_FUZZ_REPLAY
#include "../FuzzReplay.h"
#endif
