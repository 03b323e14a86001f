#pragma once

#include <QString>
#include <array>

// Every text the user interface shows: filled at start-up from "defaut.lng" or from the
// built-in French texts, overwritten in place by a language switch.
struct PhraseTable
{
    static constexpr int LabelCount = 125;   // "A" keys 0..124
    static constexpr int MessageCount = 39;  // "B" keys 1..39 land on 0..38
    static constexpr int CaptionCount = 12;  // "C" keys 0..11 (C12, C13 are the two single texts)

    std::array<QString, LabelCount> LabelPhrases;
    std::array<QString, MessageCount> MessagePhrases;
    std::array<QString, CaptionCount> CaptionPhrases;
    QString CaptionNP;
    QString CaptionLib2;

    // Fills LabelPhrases and MessagePhrases with the built-in French texts; the caption
    // phrases have no built-in text and keep what they hold.
    void LoadDefaultPhrases();

    // Label phrase without its "&" access-key marks, for tooltips and plain captions.
    QString plainLabel(int index) const;

    bool operator==(const PhraseTable &) const = default;
};

// Messages added after the original ones, by name.
namespace Messages {
// "La vente n° %1 n'existe plus : …": a sale deleted while a window still showed it.
inline constexpr int SaleGone = 38;
} // namespace Messages
