# Two shells open one project. The other shell imports a file and saves;
# this one, which opened the project before, saves later: its save, and
# the save of close_project, refuse, name the file and leave it and the
# project as they are, so that nothing of the other's save is lost. The
# user keeps this shell's work with save_project_as, or takes the other's
# with close_project -save false and an open. This shell's own saves, one
# after another, never refuse; a project file removed meanwhile is written
# again.
source [file join [file dirname [info script]] lib scenario.tcl]
set shell [info nameofexecutable]
foreach unit {a b c d e} { write_file src/$unit.vhd "entity $unit is end;\narchitecture rtl of $unit is begin end;\n" }
proc units {} { lsort [lsearch -all -inline -not -regexp [dump_all_modules] {^(Library:|work)$}] }
proc members {file} {
    set found {}
    foreach line [split [read_file $file] \n] {
        if {[regexp {^VALUE "<project>/hdl/([^,]+),hdl"$} $line -> name]} { lappend found $name }
    }
    expr {$found eq "" ? "none" : $found}
}
# Runs `commands` in a shell of its own, as another user's session would.
proc other_shell {commands} {
    catch {exec $::shell -c $commands 2>@1} output
    foreach line [split $output \n] { puts "  other shell: $line" }
}

try {new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {import_files -hdl_source src/a.vhd}
try {save_project}

puts "--- the other shell opens the project, imports b.vhd and saves, while this one has the project open"
other_shell {open_project alu/alu.prj; import_files -hdl_source src/b.vhd; save_project; close_project -save false}
puts "  the project file lists: [members alu/alu.prj]"

puts "--- this shell imports c.vhd and saves: refused, the other's save stays"
try {import_files -hdl_source src/c.vhd}
set before [read_file alu/alu.prj]
try {save_project}
puts "  the project file lists: [members alu/alu.prj]"
puts "--- closing saves first: refused too, and the project stays open"
try {close_project}
puts "  the project file lists: [members alu/alu.prj]; the project holds: [units]"
puts "--- nor does opening another project close it"
try {open_project alu/alu.prj}
puts "  the project file is [expr {[read_file alu/alu.prj] eq $before ? {as the other shell left it} : {another}}]"

puts "--- this shell's work kept under another name; the other's file is left as it is"
try {save_project_as -location mine -name alu}
puts "  the copy lists: [members mine/alu.prj]; the project file lists: [members alu/alu.prj]"
puts "  the copy holds this shell's project file, named for its folder: [expr {[lsearch -exact [split [read_file mine/alu.prj] \n] "KEY ProjectLocation \"[pwd]/mine\""] >= 0}]"
try {close_project}

puts "--- or the other's taken: closed without a save and opened again"
try {open_project alu/alu.prj}
other_shell {open_project alu/alu.prj; import_files -hdl_source src/c.vhd; close_project}
try {close_project}
try {close_project -save false}
try {open_project alu/alu.prj}
puts "  the project holds: [units]"

puts "--- this shell's own saves one after another, one of them leaving the file as it is, never refuse"
try {import_files -hdl_source src/d.vhd}
try {save_project}
try {save_project}
try {import_files -hdl_source src/e.vhd}
try {save_project}
try {close_project}
try {open_project alu/alu.prj}
puts "  the project file lists: [members alu/alu.prj]"

puts "--- another program rewrites the project file in place, to the same size: refused"
set changed [string map {tn4_15 tn4_16} [read_file alu/alu.prj]]
after 20
set f [open alu/alu.prj r+]; fconfigure $f -translation binary; puts -nonewline $f $changed; close $f
try {save_project}
try {close_project -save false}

puts "--- the project file removed meanwhile: the save writes it again"
try {open_project alu/alu.prj}
file delete alu/alu.prj
try {save_project}
puts "  the project file lists: [members alu/alu.prj]"
try {close_project}
