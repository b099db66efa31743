#pragma once

// The texts of the staircase evaluation: its cautions, summary and details.
namespace sncurve::text {

// Cautions of the exact likelihood of pass/fail outcomes.
inline constexpr char kPassFailOneOutcome[] =
    "Every test %s: the outcomes fix no strength, so the exact likelihood gives no estimate.";
inline constexpr char kPassFailOneLevel[] =
    "Every test ran at one level: the outcomes fix no scatter, so the exact likelihood gives "
    "no estimate.";
// Lowest failure level, highest survival level, unit.
inline constexpr char kPassFailNoOverlap[] =
    "The outcomes do not overlap: every failure at %s%s or above, every survival at %s%s or "
    "below. The likelihood has no maximum (its scatter goes to zero), so it gives no estimate.";
inline constexpr char kPassFailNoMixedLevel[] =
    "No level holds both outcomes: the exact likelihood's scatter rests on the gaps between "
    "levels alone.";
inline constexpr char kPassFailScatterLow[] =
    "The outcomes overlap at one level only: the likelihood rises as the scatter shrinks to "
    "nothing, so the scatter is not estimated (it is held at the smallest value searched) and "
    "the strengths away from the median are too optimistic.";
inline constexpr char kPassFailScatterHigh[] =
    "Failures lie mostly below survivals: the likelihood rises as the scatter grows without "
    "bound, so its estimates mean little.";
inline constexpr char kPassFailNotConverged[] =
    "The maximisation of the exact likelihood did not converge: it gives no estimate.";

// Cautions of the staircase. Tests counted, least count.
inline constexpr char kStaircaseTooFew[] =
    "Only %d tests, fewer than %d: the staircase is not evaluated.";
// Test, its level, unit, the level before, unit, the outcome before, the level the rule asks
// for, unit.
inline constexpr char kStaircaseRuleBroken[] =
    "Test %d breaks the up-and-down rule: it ran at %s%s after %s%s %s, where the rule asks for "
    "%s%s. Dixon-Mood and the IABG variant are not evaluated; the exact likelihood is.";
// Test, level, unit.
inline constexpr char kStaircaseNoStep[] =
    "Test %d ran at %s%s like the test before it: the level never changes, so there is no step. "
    "Dixon-Mood and the IABG variant are not evaluated.";
inline constexpr char kStaircaseOneEvent[] =
    "Every test %s: Dixon-Mood has no less frequent event to count and is not evaluated.";
// Method's bound, confidence.
inline constexpr char kStaircaseFewForDixonMood[] =
    "Only one test of the less frequent event: Dixon-Mood's bound is not given.";

// Added wherever a bound is given: the coverage measured by the staircase coverage study.
inline constexpr char kStaircaseBoundsShort[] =
    "In simulated staircases of 15 to 40 tests these bounds held the truth less often than their "
    "confidence: 95 % intervals of S_D in 84 to 98 % of them, lower bounds of S_10 in 82 to 97 %, "
    "shortest with few tests and a step below the scatter (coverage study, docs/statistics.md).";

// The summary.
inline constexpr char kStaircaseTitle[] = "Staircase evaluation of %s\n";
// Tests, failures, run-outs, limit life, levels, lowest, highest, unit.
inline constexpr char kStaircaseData[] =
    "Tests: %d in test order (%d failure%s, %d run-out%s at %s cycles) at %d level%s, %s to "
    "%s%s";
// The step with its scale.
inline constexpr char kStaircaseStep[] = "  up-and-down rule kept, step d = %s\n";
inline constexpr char kStaircaseStepBroken[] = "  up-and-down rule broken at test %d\n";
// Limit life, confidence.
inline constexpr char kStaircaseHeading[] =
    "Fatigue strength S_D at %s cycles (50 %% failures), by method; intervals at %s:\n";
// Unit suffix.
inline constexpr char kStaircaseColumns[] = "  %-30s %11s  %-22s %-18s %s\n";
inline constexpr char kStaircaseDixonMoodName[] = "Dixon-Mood (ISO 12107)";
inline constexpr char kStaircaseIabgName[] = "IABG variant (log Sa)";
inline constexpr char kStaircaseExactName[] = "Exact likelihood (%s)";
inline constexpr char kStaircaseNotEvaluated[] = "not evaluated";
inline constexpr char kStaircaseFallbackMark[] = " *";
// Spread.
inline constexpr char kStaircaseFallbackNote[] =
    "  * the standard's fallback s = 0.53 d: (F B - A^2)/F^2 = %.3g is below 0.3\n";
// Confidence, share surviving, limit life, level, unit, method.
inline constexpr char kStaircaseQuote[] =
    "To quote: with %s confidence, at least %s of the pieces survive %s cycles at Sa = %s%s "
    "(%s).";
inline constexpr char kStaircaseQuoteMethod[] =
    "exact likelihood of the staircase's outcomes, likelihood-ratio bound";
inline constexpr char kStaircaseNoQuote[] =
    "To quote: nothing; the exact likelihood gives no lower bound of the strength above 0 (see "
    "the cautions).";
inline constexpr char kStaircaseMethod[] =
    "Method: staircase (up-and-down) test; Dixon-Mood and the IABG variant as the standards "
    "give them, and the maximum likelihood of the outcomes with a %s strength and "
    "likelihood-ratio bounds.";

}  // namespace sncurve::text
