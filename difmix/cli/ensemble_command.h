// `difmix ensemble VARFILE --case N --currents RECORD.csv`: one case run by its models at every
// time of a current record (and under the density profile of the casts in force), with the
// statistics a permit asks for: how often and for how long the dilution at the edge of the
// mixing zone stays below the criterion.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "difmix/cli/command_line.h"
#include "difmix/cli/run_case.h"

namespace difmix::cli {

inline constexpr std::string_view kEnsembleUsage =
    "VARFILE --case N --currents RECORD.csv [--profiles CASTS.csv] [--diffuser-axis DEG] "
    "--at DIST[,DIST...] [--criterion S] [--model td,nkg] [--jobs N] [-o RESULT.csv]";

struct EnsembleOptions {
    std::string varFile;
    int caseNumber = 0;
    std::string currents;
    std::string profiles;              // empty: the case's own ambient densities
    double axis = 0;                   // compass direction of the diffuser line, degrees
    std::vector<double> at;            // metres
    std::vector<std::string> atTexts;  // as given, for the column names
    std::optional<double> criterion;
    std::vector<CliModel> models{CliModel::Td};
    int jobs = 1;
    std::string output;  // empty: no RESULT.csv
    bool help = false;
};

std::variant<EnsembleOptions, std::string> parseEnsembleOptions(CommandArgs args);

int runEnsemble(CommandArgs args, CommandIo& io);

}  // namespace difmix::cli
