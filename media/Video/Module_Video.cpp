/*
 * Arithmetic behind the video screen's captions, seek bar and volume slider, with no widget state:
 * each function maps numbers or a BarGeometry to a value. Times round half to even before
 * formatting, non-finite inputs fall back to 0, and pixel results saturate into the signed 16-bit
 * range.
 */
#include "media/Video/Module_Video.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Module_Video {

namespace {

// Round half to even, as the caption and the knob arithmetic do.
double roundToEven(double valor)
{
    return std::nearbyint(valor); // default rounding mode: to nearest, ties to even
}

QString twoDigits(long long n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Whole seconds of a position or length, truncated into a signed 16-bit
// value; a value that does not fit counts as 0, as the bar cannot show it.
int sixteenthsOfSeconds(double segundos)
{
    if (!std::isfinite(segundos))
        return 0;
    const double inteiro = std::floor(segundos);
    // A position or length past 32767 s counts as 0, so timerPosition then pins the knob at the
    // track start.
    if (inteiro < std::numeric_limits<int16_t>::min() ||
        inteiro > std::numeric_limits<int16_t>::max())
        return 0;
    return static_cast<int>(inteiro);
}

} // namespace

QString Formatar_Duracao(double segundos)
{
    if (!std::isfinite(segundos))
        segundos = 0;
    const double limite = std::numeric_limits<int32_t>::max();
    // Clamping before the cast keeps huge inputs from overflowing; 90061 s gives D=1, H=1, M=1,
    // S=1 and reads "1 day, 1:01:01".
    const long long s = static_cast<long long>(std::clamp(roundToEven(segundos), -limite, limite));
    const long long S = s % 60;
    const long long M = (s / 60) % 60;
    const long long H = (s / 3600) % 24;
    const long long D = s / 86400;
    QString texto;
    if (H != 0)
        texto = QString::number(H) + QLatin1Char(':');
    texto += twoDigits(M) + QLatin1Char(':') + twoDigits(S);
    if (D != 0)
        texto = QString::number(D) +
                (D == 1 ? QStringLiteral(" day, ") : QStringLiteral(" days, ")) + texto;
    return texto;
}

QString durationText(double segundos)
{
    if (!std::isfinite(segundos) || segundos <= 0)
        return QStringLiteral("00:00");
    const double limite = std::numeric_limits<int32_t>::max();
    // Hours are not wrapped at 24 here: 90061 s reads "25:01:01".
    const long long s = static_cast<long long>(std::min(roundToEven(segundos), limite));
    const long long H = s / 3600;
    const QString resto = twoDigits((s / 60) % 60) + QLatin1Char(':') + twoDigits(s % 60);
    return H == 0 ? resto : QString::number(H) + QLatin1Char(':') + resto;
}

QString positionText(double posicao, double duracao)
{
    if (std::isfinite(posicao) && std::isfinite(duracao) && duracao > 0)
        posicao = std::min(posicao, duracao);
    return Formatar_Duracao(std::max(posicao, 0.0));
}

int roundTo16(double valor)
{
    if (!std::isfinite(valor))
        return 0;
    const double r = roundToEven(valor);
    return static_cast<int>(std::clamp(r, double(std::numeric_limits<int16_t>::min()),
                                       double(std::numeric_limits<int16_t>::max())));
}

int dragPosition(const BarGeometry &g, int knobLeft, double x, int inicio)
{
    // With L=10, W=200, w=8, a drag past the right end stops at 10+200-8-8 = 194.
    int n = roundTo16(knobLeft + x - inicio);
    if (g.L + 5 > n)
        n = g.L + 5;
    if (g.L + g.W - 8 - g.w < n)
        n = g.L + g.W - 8 - g.w;
    return n;
}

int clickPosition(const BarGeometry &g, double x)
{
    return roundTo16(x - g.w);
}

float seekFraction(const BarGeometry &g, int knobLeft)
{
    // Same geometry: the divisor is 182, so a knob at 13 gives 0 and one at 104 gives 0.5.
    const int divisor = g.W - 10 - g.w;
    if (divisor == 0)
        return 0.0f;
    return static_cast<float>(knobLeft - g.L - 3) / static_cast<float>(divisor);
}

double seekTarget(float fracao, double duracao)
{
    if (!std::isfinite(duracao) || duracao <= 0 || !std::isfinite(fracao))
        return 0;
    // Fraction 0.5 of a 91.8 s film floors to 45 s.
    const double alvo = std::floor(static_cast<double>(fracao) * duracao);
    return std::clamp(alvo, 0.0, std::floor(duracao));
}

int timerPosition(const BarGeometry &g, double posicao, double duracao)
{
    const int p = sixteenthsOfSeconds(posicao);
    const int d = sixteenthsOfSeconds(duracao);
    // Whole seconds on both sides move the knob in one-second steps; 30 of 60 s with the example
    // geometry gives floor(187*0.5) + 13 = 106.
    const float f = d == 0 ? 0.0f : static_cast<float>(p) / static_cast<float>(d);
    const int c = static_cast<int>(std::floor(static_cast<float>(g.W - 5 - g.w) * f));
    return roundTo16(c) + g.L + 3;
}

bool atEnd(const BarGeometry &g, int knobLeft)
{
    // With the example geometry the end zone starts at 187.
    return static_cast<float>(knobLeft) >= static_cast<float>(g.W - g.w - 5);
}

int volumeOfPosition(int t)
{
    struct Degrau
    {
        int ate;
        int volume;
    };
    // Loud at the top of the track, quiet at the bottom; after 30 comes 10.
    static constexpr Degrau degraus[] = {{10, 100}, {20, 80}, {30, 70}, {40, 60}, {50, 50},
                                         {60, 40},  {70, 30}, {80, 10}, {90, 5}};
    // The steps are checked in order, so t=25 gives 70, t=85 gives 5 and a negative t gives 100.
    for (const Degrau &d : degraus)
        if (t <= d.ate)
            return d.volume;
    // Between 90 and 100 the quietest audible step still holds.
    return t >= 100 ? 0 : 5;
}

} // namespace Module_Video
