// The shared help layout, usage lines and usage-error wording of the commands.
#include "difmix/cli/command_options.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "difmix/cli/case_choice.h"

namespace difmix::cli {

namespace {

// Turns the options declared on a CLI11 app into the texts the user reads, and offers the helpers
// that declare them. prepareApp comes first, because the default group it sets reaches only
// options added afterwards. The settings made by addValueOption and addFlag decide both what the
// usage line shows and which CLI11 error a misuse raises. usageOf reads those settings back,
// HelpFormatter puts its line on top of the help, and usageProblem rewords a parse error. No state
// is kept outside the app, and prepareApp and make_help must agree on the group name below.
constexpr std::string_view kOptionsGroup = "Options";

bool takesValue(const CLI::Option& o) {
    return o.get_type_size_max() > 0 && o.get_items_expected_max() > 0;
}

// The name the usage line and the messages give an option: the short one when it has one.
std::string shownName(const CLI::Option& o) {
    if (o.get_positional())
        return o.get_type_name().empty() ? o.get_name(true, false) : o.get_type_name();
    if (!o.get_snames().empty()) return "-" + o.get_snames().front();
    return "--" + o.get_lnames().front();
}

// Given more than once, each value counting.
bool repeatable(const CLI::Option& o) {
    return o.get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll ||
           o.get_expected_max() > 1;
}

std::string usageItem(const CLI::Option& o) {
    std::string s = shownName(o);
    if (!o.get_positional() && takesValue(o) && !o.get_type_name().empty())
        s += " " + o.get_type_name();
    if (repeatable(o)) s += " ...";
    return s;
}

// Whether one of a group of options that exclude each other must be given.
bool oneNeeded(const CLI::Option& o) {
    return o.get_group().ends_with(kOneNeeded);
}

bool isHelpOrVersion(const CLI::App& app, const CLI::Option* o) {
    return o == app.get_help_ptr() || o == app.get_version_ptr();
}

// An option by any of its names, or by a name without its dashes (as CLI11 names flags in
// some of its messages).
const CLI::Option* optionNamed(const CLI::App& app, const std::string& name) {
    // The name as given is tried first, so "--case" matches at once and "all" only as "--all".
    // Null means that no option matched, and usageProblem then leaves the CLI11 message as it is.
    for (const std::string& n : {name, "--" + name, "-" + name})
        if (const CLI::Option* o = app.get_option_no_throw(n)) return o;
    return nullptr;
}

// "give only one of --case, --cases and --all": the option and those it excludes, in the
// order they were declared.
std::string onlyOneOf(const CLI::App& app, const CLI::Option& option) {
    std::vector<std::string> names;
    const auto excluded = option.get_excludes();
    // The excluded options are a set ordered by address; walking the app's own list gives the
    // declared order instead. The const_cast only serves the lookup, as the set holds non-const
    // pointers.
    for (const CLI::Option* o : app.get_options())
        if (o == &option || excluded.contains(const_cast<CLI::Option*>(o)))
            names.push_back(shownName(*o));
    std::string s = "give only one of ";
    for (std::size_t i = 0; i < names.size(); ++i)
        s += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return s;
}

// The text before `marker` in a CLI11 message, which names the option.
std::string nameBefore(std::string_view message, std::string_view marker) {
    const auto at = message.find(marker);
    return std::string(message.substr(0, at == std::string_view::npos ? 0 : at));
}

}  // namespace

std::string usageOf(const CLI::App& app, std::string_view name) {
    std::string s = "usage: " + std::string(name);
    const std::vector<const CLI::Option*> options = app.get_options();
    // An empty filter returns every declared subcommand; get_subcommands() without an argument
    // would return only those already parsed.
    if (!app.get_subcommands({}).empty()) {
        s += " [";
        for (const CLI::Option* o : options)
            if (isHelpOrVersion(app, o)) s += "--" + o->get_lnames().front() + " | ";
        return s + "COMMAND [ARGS]]";
    }
    bool any = false;
    const CLI::Option* previous = nullptr;
    for (const CLI::Option* o : options) {
        if (isHelpOrVersion(app, o)) continue;
        const bool required = o->get_required() || oneNeeded(*o);
        const char open = o->get_required() ? ' ' : oneNeeded(*o) ? '(' : '[';
        const char close = open == '(' ? ')' : ']';
        // Joins an option to the one before it by reopening its bracket: " [--case N]" becomes "
        // [--case N " and then " [--case N | --cases A..B]". Options that exclude each other must
        // therefore be declared one after the other, and the previous item must end in a bracket,
        // since its last character is overwritten.
        if (previous && previous->get_excludes().contains(const_cast<CLI::Option*>(o))) {
            s.back() = ' ';
            s += "| " + usageItem(*o) + close;
        } else if (required && open == ' ') {
            s += " " + usageItem(*o);
        } else {
            s += std::string(" ") + open + usageItem(*o) + close;
        }
        previous = o;
        any = true;
    }
    if (!any && app.get_help_ptr()) s += " [--" + app.get_help_ptr()->get_lnames().front() + "]";
    return s;
}

HelpFormatter::HelpFormatter() {
    column_width(26);
}

// The mode is ignored, so the program and its commands share one layout. Subcommands get no
// section of their own here.
std::string HelpFormatter::make_help(const CLI::App* app, std::string name,
                                     CLI::AppFormatMode) const {
    std::ostringstream out;
    out << usageOf(*app, name) << "\n\n" << app->get_description();
    if (!app->get_description().empty() && app->get_description().back() != '\n') out << '\n';
    out << make_positionals(app);
    // The groups a command declares (the case choice) before its other options.
    std::vector<std::string> groups = app->get_groups();
    std::stable_partition(groups.begin(), groups.end(),
                          [](const std::string& g) { return g != kOptionsGroup; });
    for (const std::string& group : groups) {
        const auto options = app->get_options(
            [&](const CLI::Option* o) { return o->get_group() == group && o->nonpositional(); });
        if (!options.empty()) out << make_group(group, false, options);
    }
    if (!app->get_footer().empty()) out << '\n' << app->get_footer() << '\n';
    return out.str();
}

std::string HelpFormatter::make_option_name(const CLI::Option* option, bool positional) const {
    return positional ? shownName(*option) : Formatter::make_option_name(option, positional);
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
    // Replaces the notes CLI11 would add after a name, such as REQUIRED or the excluded options;
    // the usage line shows those by its brackets and bars.
    if (option->get_positional() || !takesValue(*option) || option->get_type_name().empty())
        return "";
    return " " + option->get_type_name();
}

void prepareApp(CLI::App& app) {
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_help_flag("-h,--help", "print this help and end");
    // The label belongs to the formatter installed above, so setting it before that call would
    // lose it.
    app.get_formatter()->label("Positionals", "Arguments");
    app.option_defaults()->group(std::string(kOptionsGroup));
}

// Tries the leftover arguments first, then the class of the error, and picks the option's name out
// of the CLI11 message by fixed marker texts. The markers must match the wording of the CLI11 in
// use; where none does, the message passes through unchanged.
std::string usageProblem(const CLI::App& app, const CLI::ParseError& error, bool commandLevel,
                         const std::vector<std::string>& extras, CommandArgs args) {
    const std::string message = error.what();
    // The option as the user spelled it last ("--output" or "-o").
    auto typedName = [&](const CLI::Option& o) {
        // Scans backwards to find the last spelling. Short names are tried over the whole line
        // before long ones, so when both occur the short one is reported.
        for (auto a = args.rbegin(); a != args.rend(); ++a)
            for (const std::string& n : o.get_snames())
                if (*a == "-" + n) return "-" + n;
        // The "=" is part of the test so that "--cases=1..2" does not count as a spelling of
        // --case.
        for (auto a = args.rbegin(); a != args.rend(); ++a)
            for (const std::string& n : o.get_lnames())
                if (*a == "--" + n || a->starts_with("--" + n + "=")) return "--" + n;
        return shownName(o);
    };
    if (!extras.empty()) {
        const std::string& first = extras.front();
        // After "--" every argument is a name, even one that starts with a dash.
        const auto dashes = std::find(args.begin(), args.end(), "--");
        // Without a "--" the range is empty and the result is false. For "a.var -- -b.var" the
        // leftover "-b.var" is found behind the dashes, so it counts as a second name and not as
        // an unknown option.
        const bool extraIsName = std::find(dashes, args.end(), first) != args.end();
        const bool option = !extraIsName && first.size() > 1 && first.front() == '-';
        if (!commandLevel) return (option ? "unknown option " : "unknown command ") + first;
        if (option) return "unknown option " + cli::quoted(first);
        bool positional = false;
        for (const CLI::Option* o : app.get_options())
            positional = positional || o->get_positional();
        if (positional) return "more than one VAR file given: " + cli::quoted(first);
        return "unexpected argument " + cli::quoted(first);
    }
    // Cutting at the first ": " turns "--case: --case needs ..." into "--case needs ..." and
    // leaves later colons in the message alone.
    if (dynamic_cast<const CLI::ValidationError*>(&error)) {
        // CLI11 puts the option's name before the message the check gave, which names it.
        if (optionNamed(app, nameBefore(message, ": ")))
            return message.substr(message.find(": ") + 2);
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error)) {
        if (const CLI::Option* o = optionNamed(app, nameBefore(message, " is required")))
            return "no " + shownName(*o) + " given";
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&error)) {
        if (const CLI::Option* o = optionNamed(app, nameBefore(message, " excludes ")))
            return onlyOneOf(app, *o);
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        if (message.ends_with(" was given a disallowed flag override")) {
            if (const CLI::Option* o =
                    optionNamed(app, nameBefore(message, " was given a disallowed flag override")))
                return typedName(*o) + " takes no value";
        } else if (const CLI::Option* o = optionNamed(app, nameBefore(message, ": "))) {
            if (message.ends_with(" missing")) return typedName(*o) + " needs a value";
            // Too many values can mean two things: an option with alternatives, as in "--case 1
            // --case 2", gets the message naming all of them, and one without gets "given twice".
            if (message.find(": At Most ") != std::string::npos)
                return o->get_excludes().empty() ? typedName(*o) + " given twice"
                                                 : onlyOneOf(app, *o);
        }
    }
    return message;
}

CLI::Option* addValueOption(CLI::App& app, const std::string& names, const std::string& valueName,
                            const std::string& description,
                            std::function<void(const std::string&)> take, Given given) {
    CLI::Option* o = app.add_option(names, description);
    o->type_name(valueName);
    o->type_size(1);
    switch (given) {
        case Given::Once:
            o->expected(1);
            o->multi_option_policy(CLI::MultiOptionPolicy::Throw);
            break;
        case Given::LastWins:
            o->expected(1);
            o->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
            break;
        case Given::EachTime:
            o->expected(1);
            o->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
            break;
        case Given::Many:
            o->expected(1, CLI::detail::expected_max_vector_size);
            o->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
            o->allow_extra_args(true);  // a positional takes every argument after its first
            break;
    }
    // CLI11 runs take on each value while validating, before it checks exclusions, and puts the
    // option's name in front of a ValidationError thrown from it.
    o->each(std::move(take));
    return o;
}

CLI::Option* addFlag(CLI::App& app, const std::string& names, const std::string& description,
                     bool& set) {
    CLI::Option* o = app.add_flag(names, set, description);
    // Makes CLI11 reject "--all=yes" with the mismatch error that usageProblem words as "takes no
    // value".
    o->disable_flag_override();
    return o;
}

CLI::Option* addFlag(CLI::App& app, const std::string& names, const std::string& description) {
    CLI::Option* o = app.add_flag(names, description);
    o->disable_flag_override();
    return o;
}

CLI::Option* addJobsOption(CLI::App& app, std::function<void(int, const std::string&)> take) {
    return addValueOption(
        app, "--jobs", "N", "run N cases at a time (default 1)",
        [take = std::move(take)](const std::string& value) {
            const auto n = positiveNumber(value, kMaxJobs);
            // badValue does not return, so *n below is read only when there is a number. With
            // kMaxJobs at 256 the text "x" gives: --jobs needs a number 1..256, not "x".
            if (!n)
                badValue("--jobs needs a number 1.." + std::to_string(kMaxJobs) + ", not " +
                         cli::quoted(value));
            take(*n, value);
        },
        Given::LastWins);
}

// The message must name the option itself, since usageProblem strips the name CLI11 puts before
// it.
void badValue(std::string message) {
    throw CLI::ValidationError(std::move(message));
}

}  // namespace difmix::cli
