/*
 * Runs poppler's pdftotext with -bbox to turn a PDF into an HTML file in a temporary folder, then
 * reads that file as XML. Each page element adds its width and height, and each word element adds
 * its text, its box and the index of the last page seen. A failure at any step is written into
 * error instead of being thrown, and the lists keep whatever was read before the failure. find
 * gives back the first word whose text matches exactly.
 */
#pragma once

#include <QFile>
#include <QList>
#include <QProcess>
#include <QSizeF>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

// The words of a PDF as poppler reads them back (pdftotext -bbox), with their pages and
// boxes in points from the page's top-left corner.
struct PdfWord
{
    QString text;
    int page; // from 0
    double xMin, yMin, xMax, yMax;
};

struct PdfText
{
    QList<PdfWord> words;
    QList<QSizeF> pages;
    QString error;

    static PdfText read(const QString &pdf)
    {
        PdfText result;
        // The folder and the HTML file in it are deleted when read returns, so the file is read
        // only inside this call.
        QTemporaryDir dir;
        const QString html = dir.filePath(u"words.html"_s);
        QProcess run;
        run.start(u"pdftotext"_s, {u"-bbox"_s, pdf, html});
        // This waits up to 60 s. A program that never starts, a timeout and a non-zero exit all
        // end here, with stderr and the process error text joined.
        if (!run.waitForFinished(60000) || run.exitCode() != 0) {
            result.error = u"pdftotext failed: "_s +
                           QString::fromLocal8Bit(run.readAllStandardError()) + run.errorString();
            return result;
        }
        QFile file(html);
        if (!file.open(QIODevice::ReadOnly)) {
            result.error = file.errorString();
            return result;
        }
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto attributes = xml.attributes();
            // A missing or non-numeric attribute reads as 0, so a bad box gives zeros instead of
            // an error.
            auto number = [&](const char *name) {
                return attributes.value(QLatin1String(name)).toDouble();
            };
            if (xml.name() == u"page"_s) {
                result.pages.append(QSizeF(number("width"), number("height")));
            } else if (xml.name() == u"word"_s) {
                const double x0 = number("xMin"), y0 = number("yMin"), x1 = number("xMax"),
                             y1 = number("yMax");
                // The page index is the count of pages so far minus one. A word found before any
                // page element would get -1.
                result.words.append(
                    {xml.readElementText(), int(result.pages.size()) - 1, x0, y0, x1, y1});
            }
        }
        // An XML error replaces the error text but keeps the words and pages already collected.
        if (xml.hasError())
            result.error = xml.errorString();
        return result;
    }

    // The pointer points into words, so it is valid only while this PdfText lives and words is
    // left unchanged; it is null when no word matches.
    const PdfWord *find(const QString &text) const
    {
        for (const PdfWord &word : words) {
            if (word.text == text)
                return &word;
        }
        return nullptr;
    }
};
