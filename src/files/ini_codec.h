#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

// A Windows INI file held as its lines, byte for byte: "[Section]" lines open a section, "Key=Value" lines
// are its settings. Section and key names match without regard to letter case (ASCII letters). Reading
// and writing keep every line that is not changed exactly as it was, its line end included; lines that
// are written new end with CR LF. A UTF-8 byte-order mark at the start of the file (as some editors save
// it) is not part of the first line: it is read past and written back in front.
class Ini_Document {
  public:
    // Never fails: any bytes make a document, and serialize() gives them back unchanged.
    static Ini_Document Parse(const QByteArray& bytes);
    QByteArray Serialize() const;

    // The value of the first line of the key in a section of that name: the text after "=" up to the end
    // of the line, without surrounding blanks. nullopt when there is no such line.
    std::optional<QByteArray> text(const QByteArray& section, const QByteArray& key) const;
    // The value as a decimal integer (optional "-", digits only); nullopt when missing or of another form.
    std::optional<int> integer(const QByteArray& section, const QByteArray& key) const;
    // The value as an integer, 0 false and any other true; nullopt when missing or not an integer.
    std::optional<bool> boolean(const QByteArray& section, const QByteArray& key) const;

    // Removes every section of that name with all its lines.
    void Erase_Section(const QByteArray& section);
    // Overwrites the key's first line in place when present; otherwise adds the line after the last
    // setting of the section's first occurrence, or adds the section at the end of the file. CR and LF
    // in key or value are dropped, so a value can never break into a second line.
    void Set_Text(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    void Set_Integer(const QByteArray& section, const QByteArray& key, int value);
    void Set_Boolean(const QByteArray& section, const QByteArray& key, bool value);  // "1" or "0"

  private:
    enum class Kind : unsigned char { Blank, Other, Section, Key };
    // A line as a view of its bytes, which are the parsed source's or a text kept in written_, and what
    // it is, worked out once when the line is made: a lookup compares the lengths of names first and
    // looks into a line's text only when they agree.
    struct Line {
        const char* data;
        qsizetype size;       // without the line end
        qsizetype name_size;  // the length of the section or key name (Section and Key only)
        unsigned char end;    // the line end: an index into the constant end texts
        Kind kind;
        bool end_follows;  // the line's end bytes follow its text in memory (a line as parsed)
    };
    static Line Make_Line(QByteArrayView text, unsigned char end);
    static QByteArrayView Text_Of(const Line& line) { return {line.data, line.size}; }
    static QByteArrayView Name_Of(const Line& line);

    // The index of the key's first line in a section of that name, or -1.
    qsizetype Find_Key(QByteArrayView section, QByteArrayView key) const;
    // A line for text, which is kept with the document.
    Line Written_Line(const QByteArray& text, unsigned char end);

    QByteArray source_;                // the parsed bytes, which the lines read as they were refer to
    bool byte_order_mark_ = false;     // the bytes began with a UTF-8 byte-order mark
    std::vector<QByteArray> written_;  // the texts of lines written since; never changed once kept
    std::vector<Line> lines_;
};
