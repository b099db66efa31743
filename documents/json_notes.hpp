#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace sncurve {

// Builds a document's values and collects the notes that explain its nulls.
class JsonNotes {
  public:
    // `value` where it is a finite number; else null, with a note naming `where`.
    nlohmann::ordered_json Number(double value, const std::string& where);

    // A bound of a life or a strength: as Number, and null with a note where it underflows to 0.
    nlohmann::ordered_json Bound(double value, const std::string& where);

    // A quantile life N_p, null with its reason where it is infinite.
    nlohmann::ordered_json Life(double life, const std::string& where);

    void Add(const std::string& note) { notes_.push_back(note); }

    // The notes collected so far, in their order; the collection is left empty.
    std::vector<std::string> Take() { return std::move(notes_); }

  private:
    std::vector<std::string> notes_;
};

}  // namespace sncurve
