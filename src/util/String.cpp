// String and WideString: exact-size owned buffers, signed-byte ordering and
// the radix conversions used for numbers shown on screen.
#include "util/String.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes |value| (given as its unsigned magnitude) in the radix into out,
// least significant digit first; returns the number of digits (at least 1).
// The caller has checked the radix.
int WriteDigitsReversed(unsigned int magnitude, int radix, char* out) {
    int count = 0;
    const unsigned int base = static_cast<unsigned int>(radix);
    // The body runs once even for 0, which gives "0" rather than no digits. 26 in radix 16 leaves
    // 10 ('a') and then 1, so out holds "a1" until the caller reverses it.
    do {
        const unsigned int digit = magnitude % base;
        out[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        magnitude /= base;
    } while (magnitude != 0);
    return count;
}

// Ten digits and 26 letters make 36 the limit. Below 2 the digit loop would break: radix 0 divides
// by zero and radix 1 never shrinks the value.
bool RadixValid(int radix) {
    return radix >= 2 && radix <= 36;
}

// No terminating zero is written; callers must use the returned count.
int FormatUnsigned(unsigned int value, int radix, char* out) {
    if (!RadixValid(radix)) {
        return 0;
    }
    const int count = WriteDigitsReversed(value, radix, out);
    std::reverse(out, out + count);
    return count;
}

// Formats a signed value; returns the length written into out (at most 33
// characters plus the sign for radix 2), 0 for a bad radix.
int FormatInt(int value, int radix, char* out) {
    // A negative value with a bad radix also goes this way, so that 0 comes back and no lone '-'
    // counts as output.
    if (value >= 0 || !RadixValid(radix)) {
        return FormatUnsigned(static_cast<unsigned int>(value), radix, out);
    }
    out[0] = '-';
    // Negating as unsigned also works for the smallest int, which has no positive counterpart:
    // -2147483648 gives the magnitude 2147483648. The 1 counts the sign.
    return 1 + FormatUnsigned(0u - static_cast<unsigned int>(value), radix, out + 1);
}

// The longest text is the smallest int in radix 2: a sign and 32 digits, 33 characters in all.
constexpr int kNumberBufferSize = 40;

// The step through signed char gives the same result whether plain char is signed or not: 'A'
// becomes 0x0041, byte 0xE9 becomes 0xFFE9.
char16_t Widen(char c) {
    return static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c)));
}

int WideLength(const char16_t* text) {
    int n = 0;
    if (text != nullptr) {
        while (text[n] != 0) {
            ++n;
        }
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// String

String::String() : data(new char[1]), length(0) {
    data[0] = 0;
}

String::String(char c) : data(new char[2]), length(1) {
    data[0] = c;
    data[1] = 0;
}

// Delegating to String() first gives data a valid buffer, which Assign then deletes. The other
// constructors that fill the string through Assign or an assignment depend on this too.
String::String(const char* text) : String() {
    if (text != nullptr) {
        Assign(text, static_cast<int>(std::strlen(text)));
    }
}

String::String(const String& other) : String() {
    Assign(other.data, other.length);
}

String::String(String&& other) noexcept : data(other.data), length(other.length) {
    // The moved-from string stays valid and empty.
    other.data = new char[1];
    other.data[0] = 0;
    other.length = 0;
}

String::String(int value, int radix) : String() {
    SetInt(value, radix);
}

String::String(unsigned int value, int radix) : String() {
    SetUnsigned(value, radix);
}

String::String(const WideString& wide) : String() {
    *this = wide;
}

String::~String() {
    delete[] data;
}

String& String::operator=(const char* text) {
    if (text == nullptr) {
        Clear();
    } else {
        Assign(text, static_cast<int>(std::strlen(text)));
    }
    return *this;
}

String& String::operator=(const String& other) {
    if (this != &other) {
        Assign(other.data, other.length);
    }
    return *this;
}

// The buffers are swapped, so nothing is allocated. Unlike after the move constructor, the source
// is left holding this string's old text, which is freed along with it.
String& String::operator=(String&& other) noexcept {
    if (this != &other) {
        char* oldData = data;
        const int oldLength = length;
        data = other.data;
        length = other.length;
        other.data = oldData;
        other.length = oldLength;
    }
    return *this;
}

String& String::operator=(const WideString& wide) {
    const int n = wide.Length();
    char* buffer = new char[n + 1];
    const char16_t* units = wide.CStr();
    for (int i = 0; i < n; ++i) {
        // Keeping the low byte undoes Widen exactly (0xFFE9 goes back to 0xE9), but other units
        // lose their high byte: 0x0141 turns into 'A'.
        buffer[i] = static_cast<char>(units[i] & 0xFF);
    }
    buffer[n] = 0;
    delete[] data;
    data = buffer;
    length = n;
    return *this;
}

// count must not be negative. bytes may be null when count is 0, as in Clear, because the copy is
// then skipped. Any pointer taken from CStr earlier is invalid afterwards.
void String::Assign(const char* bytes, int count) {
    // The source may be this string's own buffer: copy before freeing.
    char* buffer = new char[count + 1];
    if (count > 0) {
        std::memcpy(buffer, bytes, static_cast<size_t>(count));
    }
    buffer[count] = 0;
    delete[] data;
    data = buffer;
    length = count;
}

// The old buffer is freed only after both copies, so a string can be appended to itself: "ab"
// gives a buffer of 2 + 2 + 1 bytes holding "abab". The buffer has no spare room, so each append
// that adds bytes allocates and copies the whole text again.
void String::AppendBytes(const char* bytes, int count) {
    if (bytes == nullptr || count <= 0) {
        return;
    }
    char* buffer = new char[length + count + 1];
    std::memcpy(buffer, data, static_cast<size_t>(length));
    std::memcpy(buffer + length, bytes, static_cast<size_t>(count));
    buffer[length + count] = 0;
    delete[] data;
    data = buffer;
    length += count;
}

void String::Append(char c) {
    AppendBytes(&c, 1);
}

void String::Append(const char* text) {
    if (text != nullptr) {
        // The length comes from strlen, so text ends at its first zero byte; AppendBytes is the
        // way to add bytes beyond one.
        AppendBytes(text, static_cast<int>(std::strlen(text)));
    }
}

void String::Append(const String& other) {
    AppendBytes(other.data, other.length);
}

void String::Clear() {
    Assign(nullptr, 0);
}

// Compares against the ASCII range directly, so the locale plays no part and bytes outside
// 'a'..'z' stay as they are.
void String::ToUpper() {
    for (int i = 0; i < length; ++i) {
        if (data[i] >= 'a' && data[i] <= 'z') {
            data[i] = static_cast<char>(data[i] - 'a' + 'A');
        }
    }
}

String String::ToUpperCopy() const {
    String copy(*this);
    copy.ToUpper();
    return copy;
}

void String::Reverse() {
    // Only the first length bytes are turned round; the terminating zero stays at the end.
    std::reverse(data, data + length);
}

void String::SetInt(int value, int radix) {
    char digits[kNumberBufferSize];
    // FormatInt fills digits while the arguments are evaluated, before Assign reads them. For a
    // bad radix it returns 0, and the unset buffer is never read.
    Assign(digits, FormatInt(value, radix, digits));
}

void String::SetUnsigned(unsigned int value, int radix) {
    char digits[kNumberBufferSize];
    Assign(digits, FormatUnsigned(value, radix, digits));
}

int String::ToInt(int radix) const {
    // Radix 1 gets past this test, but the digit check below then accepts only '0', so the result
    // is still 0.
    if (radix <= 0 || radix > 36 || length == 0) {
        return 0;
    }
    int start = 0;
    bool negative = false;
    // Only a leading '-' is taken as a sign. A '+' or a space ends in the return of 0 below, and
    // "-" alone gives 0 because the loop has nothing to read.
    if (data[0] == '-') {
        negative = true;
        start = 1;
    }
    // Unsigned arithmetic gives the 32-bit wrap-around without overflow.
    uint32_t value = 0;
    for (int i = start; i < length; ++i) {
        char c = data[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'Z') {
            digit = c - 'A' + 10;
        } else {
            return 0;
        }
        if (digit >= radix) {
            return 0;
        }
        // "-1a" in radix 16 goes 1, then 1 * 16 + 10 = 26, and is negated to -26. Past 32 bits the
        // value wraps: "4294967295" in radix 10 comes back as -1.
        value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(digit);
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<int>(value);
}

// Equal lengths are required before memcmp, which keeps it inside both buffers; zero bytes within
// the text are compared like others.
bool String::operator==(const String& other) const {
    return length == other.length &&
           std::memcmp(data, other.data, static_cast<size_t>(length)) == 0;
}

bool String::operator==(const char* text) const {
    const size_t n = text != nullptr ? std::strlen(text) : 0;
    // Null counts as empty here, and the n == 0 test keeps the null pointer away from memcmp.
    return static_cast<size_t>(length) == n && (n == 0 || std::memcmp(data, text, n) == 0);
}

bool String::operator<(const String& other) const {
    const int common = length < other.length ? length : other.length;
    for (int i = 0; i < common; ++i) {
        // Signed on purpose: the order of names in the registry depends on it.
        const int a = static_cast<signed char>(data[i]);  // NOLINT(bugprone-signed-char-misuse)
        const int b =
            static_cast<signed char>(other.data[i]);  // NOLINT(bugprone-signed-char-misuse)
        // The first differing byte decides. Byte 0xE9 counts as -23 and so sorts before 'A' (65).
        if (a != b) {
            return a < b;
        }
    }
    // With an equal common prefix the length decides: "ab" comes before "abc", and equal strings
    // give false both ways.
    return length < other.length;
}

// This and the operators below copy the left operand and append to the copy, so neither operand
// changes.
String operator+(const String& s, char c) {
    String result(s);
    result.Append(c);
    return result;
}

String operator+(char c, const String& s) {
    String result(c);
    result.Append(s);
    return result;
}

String operator+(const String& s, const char* text) {
    String result(s);
    result.Append(text);
    return result;
}

String operator+(const char* text, const String& s) {
    // Null text starts the result off empty, leaving just s.
    String result(text);
    result.Append(s);
    return result;
}

String operator+(const String& a, const String& b) {
    String result(a);
    result.Append(b);
    return result;
}

// ---------------------------------------------------------------------------
// WideString

WideString::WideString() : data(new char16_t[1]), length(0) {
    data[0] = 0;
}

WideString::WideString(const String& narrow) : WideString() {
    const int n = narrow.Length();
    char16_t* buffer = new char16_t[n + 1];
    const char* bytes = narrow.CStr();
    for (int i = 0; i < n; ++i) {
        buffer[i] = Widen(bytes[i]);
    }
    buffer[n] = 0;
    // Frees the one-unit buffer made by the delegated constructor.
    delete[] data;
    data = buffer;
    length = n;
}

// Going through a temporary String brings its null handling along: null gives an empty WideString.
WideString::WideString(const char* narrow) : WideString(String(narrow)) {}

WideString::WideString(const char16_t* wide) : WideString() {
    // WideLength gives 0 for null, so Assign never reads through the pointer.
    Assign(wide, WideLength(wide));
}

WideString::WideString(const WideString& other) : WideString() {
    Assign(other.data, other.length);
}

WideString::WideString(WideString&& other) noexcept : data(other.data), length(other.length) {
    other.data = new char16_t[1];
    other.data[0] = 0;
    other.length = 0;
}

WideString::WideString(int value, int radix) : WideString() {
    SetInt(value, radix);
}

WideString::~WideString() {
    delete[] data;
}

WideString& WideString::operator=(const WideString& other) {
    if (this != &other) {
        Assign(other.data, other.length);
    }
    return *this;
}

// Swaps buffers as String's move assignment does, so the source keeps this string's old text.
WideString& WideString::operator=(WideString&& other) noexcept {
    if (this != &other) {
        char16_t* oldData = data;
        const int oldLength = length;
        data = other.data;
        length = other.length;
        other.data = oldData;
        other.length = oldLength;
    }
    return *this;
}

// The copy is finished before the old buffer is freed, so units may point into it. count must not
// be negative.
void WideString::Assign(const char16_t* units, int count) {
    char16_t* buffer = new char16_t[count + 1];
    for (int i = 0; i < count; ++i) {
        buffer[i] = units[i];
    }
    buffer[count] = 0;
    delete[] data;
    data = buffer;
    length = count;
}

void WideString::AppendUnits(const char16_t* units, int count) {
    if (units == nullptr || count <= 0) {
        return;
    }
    // units may point into this string: build the new buffer before freeing.
    char16_t* buffer = new char16_t[length + count + 1];
    for (int i = 0; i < length; ++i) {
        buffer[i] = data[i];
    }
    for (int i = 0; i < count; ++i) {
        buffer[length + i] = units[i];
    }
    buffer[length + count] = 0;
    delete[] data;
    data = buffer;
    length += count;
}

void WideString::Append(char16_t c) {
    // c is a by-value parameter, so its address stays valid while the buffer is replaced.
    AppendUnits(&c, 1);
}

void WideString::Append(const char16_t* text) {
    AppendUnits(text, WideLength(text));
}

void WideString::Append(const WideString& other) {
    AppendUnits(other.data, other.length);
}

void WideString::AppendNarrow(char c) {
    Append(Widen(c));
}

void WideString::Clear() {
    Assign(nullptr, 0);
}

void WideString::Reverse() {
    std::reverse(data, data + length);
}

void WideString::SetInt(int value, int radix) {
    char digits[kNumberBufferSize];
    const int n = FormatInt(value, radix, digits);
    char16_t units[kNumberBufferSize];
    for (int i = 0; i < n; ++i) {
        // FormatInt yields only '-', digits and lower-case letters, all ASCII, so a plain cast
        // does and Widen's sign extension would change nothing.
        units[i] = static_cast<char16_t>(digits[i]);
    }
    Assign(units, n);
}

WideString operator+(const WideString& s, char c) {
    WideString result(s);
    // The char goes through Widen, so a byte from 0x80 up becomes a unit of 0xFF80 or more.
    result.AppendNarrow(c);
    return result;
}

WideString operator+(const WideString& s, const char16_t* text) {
    WideString result(s);
    result.Append(text);
    return result;
}

WideString operator+(const WideString& a, const WideString& b) {
    WideString result(a);
    result.Append(b);
    return result;
}
