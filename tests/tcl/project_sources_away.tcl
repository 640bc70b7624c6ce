# The project's HDL folder is away while the project is opened (a share not
# mounted yet, a branch switch half done, a folder moved for a moment). Each
# member whose file is missing is told once, with the system's reason, and
# stays a member as the project file stores it, without units; the root
# stays the project's root by name. Whether the project is closed with or
# without a save meanwhile, once the folder is back the next open, the file
# watcher or refresh gives the same members, root, tree and project file.
# delete_files still takes a member that is away out of the project.
#
# The pace of the checks and the stamps of the member files in the project
# file are settings of the user's options file, read when the shell starts:
# the session runs in a shell started with them.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options SOURCES_AWAY_SESSION "IDE_TIMER_INTERVAL = 20\nIDE_SAVE_FILE_STAMPS_IN_PRJ = 1\n"

# The parts of a project file that hold what the user made: the root, the
# member files (with all they store), the chosen definitions and the units'
# own settings, each the lines of its list.
proc parts {text} {
    set parts [dict create root none FileManager {} UsedFile {} NewModulesInfo {}]
    set block ""
    set depth 0
    foreach line [split $text \n] {
        if {[regexp {^KEY ActiveRoot "([^"]*)"$} $line -> root]} { dict set parts root $root }
        if {$block eq ""} {
            regexp {^LIST (FileManager|UsedFile|NewModulesInfo)$} $line -> block
            continue
        }
        if {$line eq "ENDLIST"} {
            if {$depth == 0} { set block ""; continue }
            incr depth -1
        } elseif {[string match {LIST *} $line]} {
            incr depth
        }
        dict lappend parts $block $line
    }
    return $parts
}
# What the saved project file keeps, shortly.
proc kept {} {
    save_project
    set parts [parts [read_file alu/alu.prj]]
    puts "  root: [dict get $parts root]"
    set members {}
    foreach line [dict get $parts FileManager] {
        if {[regexp {^VALUE "<project>/[a-z]+/([^,]+),} $line -> name]} { lappend members $name }
    }
    puts "  members: $members"
    set chosen {}
    foreach line [dict get $parts UsedFile] {
        if {[regexp {^VALUE "<project>/hdl/([^,]+),([^"]+)"$} $line -> name unit]} { lappend chosen "$name for $unit" }
    }
    puts "  chosen: $chosen"
    set units {}
    set depth 0
    foreach line [dict get $parts NewModulesInfo] {
        if {$line eq "ENDLIST"} { incr depth -1 } elseif {[string match {LIST *} $line] && [incr depth] == 1} {
            regexp {^LIST "([^"]+)"$} $line -> unit
            lappend units $unit
        }
    }
    puts "  settings kept for: $units"
}
# Whether the project file holds the bytes it held before the folder went,
# or at least those parts.
proc same {} {
    set text [read_file alu/alu.prj]
    if {$text eq $::before} {
        puts "  the project file: the same"
    } elseif {[parts $text] eq [parts $::before]} {
        puts "  the project file: the same root, members, choices and settings"
    } else {
        puts "  the project file: another"
    }
}
proc away {} { file rename alu/hdl hdl.away }
# The folder back where it was (the open made an empty one in its place).
proc back {} {
    file delete alu/hdl
    file rename hdl.away alu/hdl
}

write_file src/top.vhd [vhdl_unit top mid]
write_file src/mid.vhd [vhdl_unit mid leaf]
write_file src/alt_mid.vhd [vhdl_unit mid leaf]
write_file src/leaf.vhd [vhdl_unit leaf ""]
write_file src/bench.vhd [vhdl_unit bench ""]
write_file src/tb_top.vhd "entity tb_top is end;\narchitecture sim of tb_top is begin end;\n"

puts "--- top uses mid, which alt_mid.vhd (chosen) and mid.vhd define; bench in lib2; top the root"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {import_files -hdl_source {src/top.vhd src/mid.vhd src/alt_mid.vhd src/leaf.vhd src/bench.vhd}}
try {import_files -stimulus src/tb_top.vhd}
try {add_library -library lib2}
try {add_file_to_library -library lib2 -file <project>/hdl/bench.vhd}
try {use_source_file -file <project>/hdl/alt_mid.vhd -module mid}
try {associate_stimulus -module top -file <project>/stimulus/tb_top.vhd}
try {set_root top}
show_design
kept
try {close_project}
set before [read_file alu/alu.prj]

puts "--- the HDL folder is away: each missing member is told once and kept, without units"
away
try {open_project alu/alu.prj}
show_design
kept
puts "--- closed without a save, then opened and closed again with one"
try {close_project -save false}
same
try {open_project alu/alu.prj}
try {close_project}
same
puts "--- the folder is back: the next open gives the project as it was"
back
try {open_project alu/alu.prj}
show_design
try {close_project}
same

puts "--- away at the open, back while the project is open: the file watcher reads it again"
away
try {open_project alu/alu.prj}
back
wait_for_checks
show_design
try {close_project}
same

puts "--- away at the open, back before a refresh"
away
try {open_project alu/alu.prj}
back
try {refresh}
show_design
try {close_project}
same

puts "--- what the commands make of members that are away"
away
try {open_project alu/alu.prj}
try {set_root top}
try {set_root bench}
show_design
puts "    refresh reads what is on disk, and the chosen file is away"
try {refresh}
show_design
puts "    delete_files takes a member that is away out of the project"
try {delete_files -file <project>/hdl/bench.vhd -file <project>/hdl/mid.vhd}
kept
try {close_project}
back
try {open_project alu/alu.prj}
show_design
try {close_project}
