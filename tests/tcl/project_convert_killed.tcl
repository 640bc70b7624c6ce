# A shell that converts a project of release 7.1 (its packages move from
# package/ into hdl/, its power files from constraint/ into simulation/,
# and the converted project file is written last) is killed with kill -9
# at random moments of its conversion: anywhere from its start to its end,
# amid the moves, and right after the converted file is written. Each
# time, the next open finds the project whole, as an uninterrupted
# conversion leaves it: every member on disk and listed once, each package
# under its own name in hdl/ (and, as for every package, a parse's copy of
# it in package/), and nothing else left behind.
#
# The user's options file enables mixed HDL (packages live with the other
# HDL files).
source [file join [file dirname [info script]] lib scenario.tcl]
source [file join [file dirname [info script]] lib converting_shells.tcl]
with_options CONVERT_KILLED_SESSION "IDE_MIXED_HDL_ENABLED = 1\n"
set shell [info nameofexecutable]
set packages 10
set dumps 120
expr {srand(101)}

# How many files the conversion moved so far.
proc moved {} {
    expr {[llength [glob -nocomplain alu/hdl/p*.vhd]] + [llength [glob -nocomplain alu/simulation/*.vcd]]}
}
# The project as release 7.1 left it.
proc old_project {} {
    global fresh packages dumps
    file delete -force alu
    set list "LIST FileManager\nVALUE \"<project>/hdl/top.vhd,hdl\"\nENDFILE\n"
    write_file alu/hdl/top.vhd [vhdl_unit top ""]
    for {set i 0} {$i < $packages} {incr i} {
        append list "VALUE \"<project>/package/p$i.vhd,hdl\"\nENDFILE\n"
        write_file alu/package/p$i.vhd "package p$i is\n  constant c$i : integer := $i;\nend;\n"
    }
    for {set i 0} {$i < $dumps} {incr i} {
        append list "VALUE \"<project>/constraint/d$i.vcd,vcd\"\nENDFILE\n"
        write_file alu/constraint/d$i.vcd "\$comment d$i \$end\n"
    }
    write_file alu/alu.prj [string map [list "KEY SOLVATO \"8.4\"\n" "KEY SOLVATO \"7.1\"\n" "LIST FileManager\n" $list] $fresh]
}
# What is wrong with the project the next open leaves; empty when nothing is.
proc project_faults {} {
    global reference packages
    set holding {}
    for {set i 0} {$i < $packages} {incr i} { lappend holding hdl/p$i.vhd "package p$i is*" }
    return [faults $reference $holding]
}

try {new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {close_project}
set fresh [read_file alu/alu.prj]
write_file open.tcl "open_project alu/alu.prj\n"

puts "--- an uninterrupted conversion, as the others are compared with"
convert_uninterrupted old_project
puts "  [release_line]; members: [llength [member_values]]; packages in hdl/: [llength [glob alu/hdl/p*.vhd]];\
      power files in simulation/: [llength [glob alu/simulation/*.vcd]];\
      the parse's copies of the packages in package/: [llength [glob -nocomplain alu/package/*.vhd]]"

puts "--- shells killed amid their conversion, each project opened again"
kill_rounds 32 old_project {
    {
        # Anywhere from the shell's start to the end of its conversion.
        after [expr {int(rand() * $took)}]
    }
    {
        # Amid the moves, once some number of the files moved.
        set moved [expr {int(rand() * ($packages + $dumps))}]
        wait_until $child {[moved] >= $::moved}
    }
    {
        # Right after the converted project file is written.
        wait_until $child {[catch {release_line} line] == 0 && $line eq {KEY SOLVATO "8.4"}}
    }
} project_faults
