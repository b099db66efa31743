#include "inference/profile_likelihood.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "base/stop_request.hpp"
#include "base/work_meter.hpp"

namespace sncurve {
namespace {

// A normal log-likelihood of a location x0 and a second coordinate x1 tied to it: the cost
// (x0^2 + (x1 - x0)^2) / 2, least at 0, whose profile in x0 is x0^2 / 2. Each evaluation counts
// `work(x0)` units of work, as an integral that grows dear away from the optimum would.
ProfileProblem Quadratic(std::int64_t (*work)(double)) {
    ProfileProblem problem;
    problem.cost = [work](const Eigen::VectorXd& x) {
        CountWork(work(x[0]));
        SmoothCost c;
        c.value = 0.5 * (x[0] * x[0] + (x[1] - x[0]) * (x[1] - x[0]));
        c.gradient = Eigen::Vector2d(x[0] - (x[1] - x[0]), x[1] - x[0]);
        c.hessian = (Eigen::Matrix2d() << 2.0, -1.0, -1.0, 1.0).finished();
        return c;
    };
    problem.target = 0;
    problem.optimum = Eigen::Vector2d::Zero();
    problem.minimum = 0.0;
    problem.box = {Eigen::Vector2d(-100.0, -100.0), Eigen::Vector2d(100.0, 100.0)};
    return problem;
}

// The bound is where x0^2 / 2 = z^2 / 2, x0 = -/+ z, when the search's work stays within
// that of kProfileEvaluations evaluations at the optimum; past it the bound is missing, marked
// as out of budget, whichever side.
TEST(FindProfileBound, FindsTheBoundWithinItsBudgetAndGivesUpBeyond) {
    struct Case {
        const char* name;
        std::int64_t (*work)(double);
        ProfileBound::Status status;
    };
    const Case cases[] = {
        {"even work", [](double) -> std::int64_t { return 1; }, ProfileBound::Status::kFound},
        {"no work", [](double) -> std::int64_t { return 0; }, ProfileBound::Status::kFound},
        {"dear away from the optimum",
         [](double x0) -> std::int64_t { return x0 == 0.0 ? 1 : kProfileEvaluations; },
         ProfileBound::Status::kOutOfBudget},
    };
    const double z = 1.959963984540054;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileProblem problem = Quadratic(c.work);
        for (const Side side : {Side::kLower, Side::kUpper}) {
            const ProfileBound bound = FindProfileBound(problem, side, z, 0.5);
            EXPECT_EQ(bound.status, c.status);
            const double expected = (side == Side::kUpper ? 1.0 : -1.0) * z;
            if (c.status == ProfileBound::Status::kFound) {
                EXPECT_NEAR(bound.value, expected, 1e-9);
            } else {
                EXPECT_TRUE(std::isnan(ProfileEndValue(bound, side)));
                EXPECT_TRUE(AnyWithStatus({bound}, ProfileBound::Status::kOutOfBudget));
            }
        }
    }
}

// A stop request reaches the caller from inside the search, and is forgotten when cleared.
TEST(FindProfileBound, AStopRequestEndsTheSearch) {
    static int polls = 0;
    polls = 0;
    SetStopPoll([] { return ++polls >= 1; });
    const ProfileProblem problem = Quadratic([](double) -> std::int64_t { return 1; });
    EXPECT_THROW(FindProfileBound(problem, Side::kUpper, 1.96, 0.5), StopRequested);
    // Stopped once, every later check stops too, without asking the poll again.
    EXPECT_THROW(ThrowIfStopRequested(), StopRequested);
    EXPECT_EQ(polls, 1);
    SetStopPoll(nullptr);
    ClearStopRequest();
    EXPECT_EQ(FindProfileBound(problem, Side::kUpper, 1.96, 0.5).status,
              ProfileBound::Status::kFound);
}

}  // namespace
}  // namespace sncurve
