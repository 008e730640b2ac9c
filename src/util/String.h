// The game's own text types: String (signed 8-bit characters, ASCII text)
// and WideString (16-bit code units, used where the platform wants wide
// text). Both own one heap buffer sized exactly to their contents plus a
// terminating zero; the buffer is never null.
#pragma once

#include <cstdint>

class WideString;

class String {
public:
    String();
    explicit String(char c);
    String(const char* text);  // null gives an empty string
    String(const String& other);
    String(String&& other) noexcept;
    String(int value, int radix);
    String(unsigned int value, int radix);
    explicit String(const WideString& wide);  // the low byte of each unit
    ~String();

    String& operator=(const char* text);  // null empties the string
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    String& operator=(const WideString& wide);

    void Append(char c);
    void Append(const char* text);  // nothing happens for null or empty text
    void Append(const String& other);
    // Appends `length` bytes (which may contain any value, including 0).
    void AppendBytes(const char* bytes, int length);

    int Length() const { return length; }
    bool IsEmpty() const { return length == 0; }
    const char* CStr() const { return data; }
    // The character at index i (0 <= i <= Length()) as a signed value.
    int CharAt(int i) const { return static_cast<signed char>(data[i]); }

    void Clear();
    void ToUpper();  // 'a'..'z' to 'A'..'Z' in place
    String ToUpperCopy() const;
    void Reverse();

    // Replace the contents by value written in radix 2..36 (lower-case
    // letters); any other radix leaves the string empty.
    void SetInt(int value, int radix);
    void SetUnsigned(unsigned int value, int radix);
    // 0 for an empty string, a bad radix or any character that is not a
    // digit of the radix; 32-bit wrapping arithmetic.
    int ToInt(int radix) const;

    bool operator==(const String& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const String& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }
    // Byte-wise on the common prefix, bytes compared as signed values;
    // then the shorter string first.
    bool operator<(const String& other) const;

private:
    void Assign(const char* bytes, int count);

    char* data;
    int length;
};

String operator+(const String& s, char c);
String operator+(char c, const String& s);
String operator+(const String& s, const char* text);
String operator+(const char* text, const String& s);
String operator+(const String& a, const String& b);

class WideString {
public:
    WideString();
    explicit WideString(const String& narrow);  // each byte widened as a signed value
    explicit WideString(const char* narrow);
    explicit WideString(const char16_t* wide);
    WideString(const WideString& other);
    WideString(WideString&& other) noexcept;
    WideString(int value, int radix);
    ~WideString();

    WideString& operator=(const WideString& other);
    WideString& operator=(WideString&& other) noexcept;

    void Append(char16_t c);
    void Append(const char16_t* text);
    void Append(const WideString& other);
    void AppendNarrow(char c);  // widened as a signed value

    int Length() const { return length; }
    const char16_t* CStr() const { return data; }
    unsigned CharAt(int i) const { return static_cast<uint16_t>(data[i]); }

    void Clear();
    void Reverse();
    void SetInt(int value, int radix);

private:
    void Assign(const char16_t* units, int count);
    void AppendUnits(const char16_t* units, int count);

    char16_t* data;
    int length;
};

WideString operator+(const WideString& s, char c);
WideString operator+(const WideString& s, const char16_t* text);
WideString operator+(const WideString& a, const WideString& b);
