# A received project of an older release is converted as it opens. Its
# converters move and copy files only inside the real project folder: a
# folder of the project that is a link to the user's files gives up none of
# them, and a copy onto a link out of the project replaces the link. In zip
# mode the archive of the project folder replaces no file of the user's (it
# takes a free name and says which) and keeps the project's links as links:
# what they lead to, the user's keys say, is not put into it.
#
# The user's options file enables mixed HDL (packages live with the other
# HDL files); the second half runs with backup archives enabled too.
source [file join [file dirname [info script]] lib scenario.tcl]
if {![info exists env(CONVERT_SESSION)]} {
    foreach {session options} {plain "IDE_MIXED_HDL_ENABLED = 1" zip "IDE_MIXED_HDL_ENABLED = 1\nIDE_CREATE_ZIP_ON_CONVERT_ENABLED = 1"} {
        write_file options "$options\n"
        set env(QUORLANE_OPTIONS) [file join [pwd] options]
        if {[run_again CONVERT_SESSION $session]} { exit 1 }
    }
    exit 0
}

proc snapshot {folder} {
    set out {}
    foreach path [lsort [glob -nocomplain -directory $folder * .*]] {
        if {[file tail $path] in {. ..}} continue
        if {[file isdirectory $path]} { lappend out {*}[snapshot $path]; continue }
        lappend out [list $path [read_file $path]]
    }
    return $out
}
# The names in a zip archive, from its central directory.
proc zip_names {archive} {
    set f [open $archive rb]; set data [read $f]; close $f
    set names {}
    set at [string first "PK\x01\x02" $data]
    while {$at >= 0} {
        binary scan $data @[expr {$at + 28}]sususu length extra comment
        lappend names [string range $data [expr {$at + 46}] [expr {$at + 45 + $length}]]
        set at [string first "PK\x01\x02" $data [expr {$at + 46 + $length + $extra + $comment}]]
    }
    return $names
}
proc members {} { lsearch -all -inline [split [read_file alu/alu.prj] \n] {VALUE "<project>*} }
# The project file as `release` wrote it, with member files.
proc older_project {release members} {
    global fresh
    set list "LIST FileManager\n"
    foreach member $members { append list "VALUE \"<project>/$member\"\nENDFILE\n" }
    file delete -force alu
    write_file alu/alu.prj [string map [list "KEY SOLVATO \"8.4\"" "KEY SOLVATO \"$release\"" "LIST FileManager\n" $list] $fresh]
}

write_file home/vhdl/mine.vhd "-- the user's own package\n"
write_file home/fifo.vhd "-- the user's own fifo\n"
write_file home/.ssh/id "the user's key\n"
write_file alu.zip "the user's download of the project\n"
set home [file normalize home]
set before [snapshot home]

file delete -force alu
try {new_project -location alu -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64}
try {close_project}
set fresh [read_file alu/alu.prj]

if {$env(CONVERT_SESSION) eq "plain"} {
    puts "--- release 7.1: its package folder is a link to the user's packages"
    older_project 7.1 {hdl/alu.vhd,hdl}
    write_file alu/hdl/alu.vhd "-- alu\n"
    file link -symbolic alu/package $home/vhdl
    try {open_project alu/alu.prj}
    puts "  members: [members]"
    puts "  hdl: [lsort [glob -nocomplain -tails -directory alu/hdl *]]"
    try {close_project}

    puts "--- release 5.1: the older core generator's copy is a link to the user's file"
    older_project 5.1 {hdl/fifo.vhd,hdl ombrix/fifo.gen,gen}
    write_file alu/hdl/fifo.vhd "-- fifo as the user changed it\n"
    write_file alu/ombrix/fifo.gen "fifo\n"
    file link -symbolic alu/ombrix/fifo.vhd $home/fifo.vhd
    try {open_project alu/alu.prj}
    puts "  ombrix/fifo.vhd: [file type alu/ombrix/fifo.vhd], [string trim [read_file alu/ombrix/fifo.vhd]]"
    try {close_project}
} else {
    puts "--- zip mode: beside the project lies the user's own alu.zip; inside it, links to the user's keys"
    older_project 8.0 {hdl/alu.vhd,hdl}
    write_file alu/hdl/alu.vhd "-- alu\n"
    file link -symbolic alu/keys $home/.ssh
    file link -symbolic alu/hdl/key.vhd $home/.ssh/id
    try {open_project alu/alu.prj}
    puts "  alu.zip: [string trim [read_file alu.zip]]"
    puts "  alu_1.zip holds: [lsort [zip_names alu_1.zip]]"
    try {close_project}
    puts "converted again: the next free name"
    older_project 8.0 {}
    try {open_project alu/alu.prj}
    puts "  archives: [lsort [glob *.zip]]"
    try {close_project}
}

puts "the user's files are as they were: [expr {[snapshot home] eq $before}]"
