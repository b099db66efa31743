# The four nested fits of a comparison of two groups, the likelihood-ratio tests and the life and
# strength factors of the second group against the first with their Wald and profile intervals, by the survival package's survreg,
# independently of sncurve. Usage: Rscript survreg_fits.R FIRST SECOND
# Prints one "key value" line per figure, keys as compare_with_survreg.py reads them.
suppressMessages(library(survival))

args <- commandArgs(trailingOnly = TRUE)
read_group <- function(path, name) {
  d <- read.table(path, col.names = c("Sa", "N", "flag"))
  d$failed <- as.numeric(abs(d$flag - 1) < 1e-15)
  d$x <- log10(d$Sa)
  d$group <- name
  d
}
a <- read_group(args[1], "A")
b <- read_group(args[2], "B")
both <- rbind(a, b)
both$group <- factor(both$group, levels = c("A", "B"))
both$isB <- as.numeric(both$group == "B")

z <- qnorm(0.975)
# sncurve's Weibull shape stays at or above this bound; where survreg's shape falls below it, the
# fit is repeated with the shape fixed on the bound, which is then the constrained maximum (also
# along the profile of the life factor).
beta_floor <- 0.500001

fit <- function(formula, data, dist) {
  f <- survreg(formula, data = data, dist = dist)
  if (dist == "weibull" && 1 / f$scale < beta_floor) {
    f <- survreg(formula, data = data, dist = dist, scale = 1 / beta_floor)
    f$on_bound <- TRUE
  }
  f
}
loglik <- function(f) f$loglik[2]
out <- function(key, value) cat(key, sprintf("%.17g", value), "\n")

for (dist in c("weibull", "lognormal")) {
  # (a) each group its own curve and scatter
  sep <- loglik(fit(Surv(N, failed) ~ x, a, dist)) + loglik(fit(Surv(N, failed) ~ x, b, dist))
  # the same by strata: one fit, a scale per group
  strata_fit <- survreg(Surv(N, failed) ~ group + group:x + strata(group), data = both, dist = dist)
  # (b) one scatter, own slopes and intercepts
  scatter <- loglik(fit(Surv(N, failed) ~ group + group:x, both, dist))
  # (c) one slope and scatter, a shift per group
  c_fit <- fit(Surv(N, failed) ~ x + group, both, dist)
  slope <- loglik(c_fit)
  # (d) one curve
  one <- loglik(fit(Surv(N, failed) ~ x, both, dist))
  out(paste0(dist, ".separate.strata"), loglik(strata_fit))
  out(paste0(dist, ".loglik.separate"), sep)
  out(paste0(dist, ".loglik.common_scatter"), scatter)
  out(paste0(dist, ".loglik.common_slope"), slope)
  out(paste0(dist, ".loglik.one_curve"), one)
  tests <- list(same_scatter = c(sep, scatter, 1), same_slope = c(scatter, slope, 1),
                same_position = c(slope, one, 1), all_at_once = c(sep, one, 3))
  for (name in names(tests)) {
    t <- tests[[name]]
    stat <- max(0, 2 * (t[1] - t[2]))
    out(paste0(dist, ".statistic.", name), stat)
    out(paste0(dist, ".p_value.", name), pchisq(stat, t[3], lower.tail = FALSE))
  }

  # The factors from (c): ln N is linear in the group's coefficient d, the slope of ln N in
  # log10 Sa is the coefficient of x, so k = -coef(x) / ln 10.
  d <- coef(c_fit)[["groupB"]]
  v <- vcov(c_fit)
  se <- sqrt(v["groupB", "groupB"])
  out(paste0(dist, ".life"), exp(d))
  out(paste0(dist, ".life_wald.lower"), exp(d - z * se))
  out(paste0(dist, ".life_wald.upper"), exp(d + z * se))
  # Profile: the shift held at delta through an offset, the rest refitted.
  profile_drop <- function(delta) {
    2 * (slope - loglik(fit(Surv(N, failed) ~ x + offset(delta * isB), both, dist))) - z^2
  }
  lower <- uniroot(profile_drop, c(d - 4 * se, d), tol = 1e-12)$root
  upper <- uniroot(profile_drop, c(d, d + 4 * se), tol = 1e-12)$root
  out(paste0(dist, ".life_profile.lower"), exp(lower))
  out(paste0(dist, ".life_profile.upper"), exp(upper))
  bx <- coef(c_fit)[["x"]]
  k <- -bx / log(10)
  ls <- d / k
  # d(ls)/d(d) = 1 / k; d(ls)/d(bx) = d / (k^2 ln 10)
  g <- c(1 / k, d / (k^2 * log(10)))
  vs <- t(g) %*% v[c("groupB", "x"), c("groupB", "x")] %*% g
  out(paste0(dist, ".common_slope_k"), k)
  out(paste0(dist, ".strength"), exp(ls))
  out(paste0(dist, ".strength_wald.lower"), exp(ls - z * sqrt(vs)))
  out(paste0(dist, ".strength_wald.upper"), exp(ls + z * sqrt(vs)))
  # Profile of the strength factor: with ln of it held at s, B's curve is A's moved by s in ln Sa,
  # ln N = c + bx (x - s / ln 10) in B, one curve in the moved coordinate, the rest refitted.
  strength_drop <- function(s) {
    2 * (slope - loglik(fit(Surv(N, failed) ~ I(x - s * isB / log(10)), both, dist))) - z^2
  }
  sw <- sqrt(vs)[1, 1]
  out(paste0(dist, ".strength_profile.lower"),
      exp(uniroot(strength_drop, c(ls - 4 * sw, ls), tol = 1e-12)$root))
  out(paste0(dist, ".strength_profile.upper"),
      exp(uniroot(strength_drop, c(ls, ls + 4 * sw), tol = 1e-12)$root))
  out(paste0(dist, ".on_bound"), as.numeric(isTRUE(c_fit$on_bound)))
}
