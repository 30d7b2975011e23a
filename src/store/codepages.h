#pragma once
// The three Polish single-byte code pages of the old data and of the text printers:
// Windows-1250, DOS 852 (Latin-2) and Mazovia. Own small tables, no ICU.
//
// decode() maps every byte: the bytes 0x00-0x7F are ASCII in all three pages; the five bytes
// that Windows-1250 leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) decode to the C1 control
// of the same number, so that decode followed by encode gives the bytes back.
// encode() writes kUnmappable ('?') for every character the page cannot hold (and counts it
// when asked), so a caller that must not lose text can refuse the result.
#include <QByteArray>
#include <QString>
#include <string>

namespace store {

enum class CodePage { Windows1250, Dos852, Mazovia };

inline constexpr char kUnmappable = '?';

QString decode(const QByteArray& bytes, CodePage cp);
QString decode(const char* data, qsizetype size, CodePage cp);
// unmapped, when given, receives the number of characters written as kUnmappable.
QByteArray encode(const QString& text, CodePage cp, int* unmapped = nullptr);

// The Unicode character of one byte, and the byte of one character (0 when unmappable,
// except for U+0000 itself).
char16_t toUnicode(unsigned char byte, CodePage cp);
unsigned char fromUnicode(char16_t ch, CodePage cp, bool* ok = nullptr);

// Appends the UTF-8 form of the bytes to out (the fast path of the dBase import).
void appendUtf8(std::string& out, const char* data, size_t size, CodePage cp);

// "1250", "852", "mazovia" (case-insensitive; "cp1250", "windows-1250", "cp852", "620" too).
bool codePageFromName(const QString& name, CodePage* out);
QString codePageName(CodePage cp);  // "Windows-1250", "DOS 852", "Mazovia"

}  // namespace store
