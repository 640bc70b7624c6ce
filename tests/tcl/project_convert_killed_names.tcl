# A project of release 7.1 whose packages take one another's names on the
# way: package/ holds pk.vhd and pk_1.vhd while hdl/ holds pk.vhd (and the
# same with p1), so the conversion moves them to hdl/pk_1.vhd and
# hdl/pk_1_1.vhd, and the open's parse copies each package into package/
# under its name in hdl/, the copies taking the names the packages left.
# A shell that converts it is killed with kill -9 at random moments: from
# its start to its end, amid the moves, amid the package copies, and right
# after the converted file is written. Each time, the next open finds the
# project whole, as an uninterrupted conversion leaves it: every unit there
# in its file, every member on disk and listed once, and nothing left that
# it does not list (no hdl/p1_1_1.vhd).
#
# The user's options file enables mixed HDL (packages live with the other
# HDL files).
source [file join [file dirname [info script]] lib scenario.tcl]
source [file join [file dirname [info script]] lib converting_shells.tcl]
with_options CONVERT_KILLED_NAMES_SESSION "IDE_MIXED_HDL_ENABLED = 1\n"
set shell [info nameofexecutable]
set dumps 30
expr {srand(1863)}

# Each package file of the project as release 7.1 left it, with its unit,
# and where an uninterrupted conversion puts it.
set packages {
    hdl/pk.vhd       pk_c hdl/pk.vhd
    package/pk.vhd   pk_a hdl/pk_1.vhd
    package/pk_1.vhd pk_b hdl/pk_1_1.vhd
    hdl/p1.vhd       p1_c hdl/p1.vhd
    package/p1.vhd   p1_a hdl/p1_1.vhd
    package/p1_1.vhd p1_b hdl/p1_1_1.vhd
}
proc old_project {} {
    global fresh packages dumps
    file delete -force alu
    set list "LIST FileManager\n"
    foreach {file unit converted} $packages {
        append list "VALUE \"<project>/$file,hdl\"\nENDFILE\n"
        write_file alu/$file "package $unit is\n  constant c : integer := 1;\nend;\n"
    }
    for {set i 0} {$i < $dumps} {incr i} {
        append list "VALUE \"<project>/constraint/d$i.vcd,vcd\"\nENDFILE\n"
        write_file alu/constraint/d$i.vcd "\$comment d$i \$end\n"
    }
    write_file alu/alu.prj [string map [list "KEY SOLVATO \"8.4\"\n" "KEY SOLVATO \"7.1\"\n" "LIST FileManager\n" $list] $fresh]
}
# How many files the conversion moved so far.
proc moved {} {
    expr {[llength [glob -nocomplain alu/hdl/p*_1*.vhd]] + [llength [glob -nocomplain alu/simulation/*.vcd]]}
}
# What is wrong with the project the next open leaves; empty when nothing is.
proc project_faults {} {
    global reference packages units
    set holding {}
    foreach {file unit converted} $packages { lappend holding $converted "package $unit is*" }
    return [faults $reference $holding [list $units]]
}

try {new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {close_project}
set fresh [read_file alu/alu.prj]
write_file open.tcl {
    open_project alu/alu.prj
    puts "units: [lsort [lsearch -all -inline -not -regexp [dump_all_modules] {^(Library:|work)$}]]"
}

puts "--- an uninterrupted conversion, as the others are compared with"
set output [convert_uninterrupted old_project]
set units [lsearch -inline [split $output \n] {units: *}]
puts "  [release_line]; $units; members: [llength [member_values]]"
puts "  in hdl/: [lsort [glob -tails -directory alu/hdl *.vhd]]"
puts "  the parse's copies in package/: [lsort [glob -tails -directory alu/package *.vhd]]"

puts "--- shells killed amid their conversion, each project opened again"
kill_rounds 50 old_project {
    {
        # Anywhere from the shell's start to the end of its conversion.
        after [expr {int(rand() * $took)}]
    }
    {
        # Amid the moves, once some number of the files moved.
        set moved [expr {int(rand() * (4 + $dumps))}]
        wait_until $child {[moved] >= $::moved}
    }
    {
        # Amid the package copies: once the first of them stands.
        wait_until $child {[llength [glob -nocomplain alu/package/*_1_1.vhd]] > 0}
    }
    {
        # Right after the converted project file is written.
        wait_until $child {[catch {release_line} line] == 0 && $line eq {KEY SOLVATO "8.4"}}
    }
} project_faults
