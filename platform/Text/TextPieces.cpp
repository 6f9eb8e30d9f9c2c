#include "platform/Text/TextPieces.h"

#include <QStringView>
#include <QtGlobal>

#include <atomic>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace platform::text_pieces {

namespace {

// What a piece is made of in Qt 6: QString holds a QArrayDataPointer, a
// counted buffer `d`, a pointer to its first character that setBegin()
// moves, and a size; a string is made from one, and keeps the buffer alive
// by its count. Qt's own functions handle a pointer anywhere in the buffer
// (they keep the room before it when they grow a string in place). Another
// shape, in another Qt, builds the copying path alone.
#if QT_VERSION_MAJOR == 6
template <typename Pointer>
concept PieceOfBuffer = requires(Pointer pointer, const Pointer &other, char16_t *at)
{
    {
        pointer.data()
        } -> std::same_as<char16_t *>;
    pointer.setBegin(at);
    pointer.size = qsizetype(0);
    {
        other.isSharedWith(other)
        } -> std::same_as<bool>;
    {
        other.freeSpaceAtBegin()
        } -> std::same_as<qsizetype>;
};
static_assert(std::is_same_v<QString::DataPointer, QArrayDataPointer<char16_t>>,
              "QString is no longer a QArrayDataPointer of char16_t: see TextPieces.h");
static_assert(PieceOfBuffer<QString::DataPointer>,
              "Qt's string buffer pointer has changed shape: see TextPieces.h");
static_assert(std::is_constructible_v<QString, QString::DataPointer &&>,
              "QString can no longer be made from its buffer pointer: see TextPieces.h");
#define QUORLEN_SHARED_PIECES 1
#endif

#if defined(QUORLEN_SHARED_PIECES)
inline QString shared(const QString &text, qsizetype from, qsizetype size)
{
    QString::DataPointer pointer = text.data_ptr(); // one more count on the buffer
    pointer.setBegin(pointer.data() + from);
    pointer.size = size;
    return QString(std::move(pointer));
}

// Cuts pieces out of a small text and does to them what readers and
// holders of the catalogue's cells do: true when every piece shows its own
// characters, shares the buffer while unchanged, and keeps to itself what
// is done to it, to its text or to another piece.
bool sharingHolds()
{
    QString text = QString::fromLatin1("abcdefgh");
    const char16_t *const buffer = reinterpret_cast<const char16_t *>(text.constData());
    QString piece = shared(text, 2, 3);
    QString tail = shared(text, 5, 3);
    if (QStringView(piece) != u"cde" || QStringView(tail) != u"fgh" ||
        reinterpret_cast<const char16_t *>(piece.constData()) != buffer + 2 || text.isDetached())
        return false;
    piece[0] = u'x'; // copies first: the buffer is shared
    text[7] = u'z';  // so does this
    if (QStringView(piece) != u"xde" || QStringView(text) != u"abcdefgz" ||
        QStringView(tail) != u"fgh")
        return false;
    // The last holder of the buffer grows its piece within it or anew.
    text = QString();
    tail.append(u'i');
    tail.append(u"jklmnopqrstuvwxyz");
    return QStringView(tail) == u"fghijklmnopqrstuvwxyz" && QStringView(piece) == u"xde";
}
#endif

bool checked()
{
#if defined(QUORLEN_SHARED_PIECES)
    static const bool holds = sharingHolds();
    return holds;
#else
    return false;
#endif
}

// What cut() does, decided at the first cut and again after allowSharing():
// one load per cut, a catalogue load cutting hundreds of thousands.
enum Mode : int { Undecided, Share, Copy };
std::atomic<int> mode{Undecided};
std::atomic<bool> allowed{true};

[[gnu::noinline]] int decide()
{
    const int decided = checked() && allowed.load(std::memory_order_relaxed) ? Share : Copy;
    mode.store(decided, std::memory_order_relaxed);
    return decided;
}

int currentMode()
{
    const int now = mode.load(std::memory_order_relaxed);
    return now != Undecided ? now : decide();
}

// Empty pieces, copies, and the first cut, which decides: out of the way of
// the shared path, so that a cut that shares is a few instructions.
[[gnu::noinline]] QString cutOtherwise(const QString &text, qsizetype from, qsizetype size)
{
    if (size == 0)
        return QString(text.constData(), 0); // empty, not null, as a copy would be
#if defined(QUORLEN_SHARED_PIECES)
    if (currentMode() == Share)
        return shared(text, from, size);
#endif
    return QString(text.constData() + from, size);
}

} // namespace

bool sharing()
{
    return currentMode() == Share;
}

void allowSharing(bool allow)
{
    allowed.store(allow, std::memory_order_relaxed);
    mode.store(Undecided, std::memory_order_relaxed);
}

QString cut(const QString &text, qsizetype from, qsizetype size)
{
#if defined(QUORLEN_SHARED_PIECES)
    if (size != 0 && mode.load(std::memory_order_relaxed) == Share) [[likely]]
        return shared(text, from, size);
#endif
    return cutOtherwise(text, from, size);
}

char16_t *inPlace(const QString &piece, const QString &text)
{
    // Within the text's characters is within its buffer: no other string's
    // characters can lie there while the text holds them. One unsigned
    // offset tells both ends (before the text, it is larger than any text).
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(piece.constData()) -
                                  reinterpret_cast<std::uintptr_t>(text.constData());
    const std::uintptr_t room = std::uintptr_t(text.size() - piece.size()) * sizeof(QChar);
    if (piece.isEmpty() || piece.size() > text.size() || offset > room)
        return nullptr;
    return const_cast<char16_t *>(reinterpret_cast<const char16_t *>(piece.constData()));
}

} // namespace platform::text_pieces
